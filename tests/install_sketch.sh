#!/usr/bin/env bash
# Installs glint from a build tree into a temporary prefix and builds the
# example sketch against it from a folder outside the tree, as an outside
# user would: with the CMakeLists.txt and the Makefile that the README shows
# (find_package(glint) and pkg-config). Only the public headers are installed.
# Usage: install_sketch.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install_sketch: $*" >&2; exit 1; }

# The fenced block of the given language in the README's section on building
# outside the tree.
readme_block() {
  awk -v lang="$1" '
    /^### Building a sketch outside this tree/ { section = 1; next }
    section && /^##/ { exit }
    section && $0 == "```" lang { inside = 1; next }
    inside && $0 == "```" { exit }
    inside { print }
  ' "$source_dir/README.md"
}

prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
test -f "$prefix/include/glint/glint.h" || fail "glint.h is not installed"
for internal in graphics/ofGraphicsInternal.h frame/ofAppGlutWindowState.h graphics/ofBitmapFontData.h \
                platform/ofPlatform.h; do
  [ ! -e "$prefix/include/glint/$internal" ] || fail "internal header $internal is installed"
done

# CMake: the README's CMakeLists.txt is the example's.
mkdir "$work/cmake-sketch"
readme_block cmake > "$work/cmake-sketch/CMakeLists.txt"
diff -u "$source_dir/examples/hello/CMakeLists.txt" "$work/cmake-sketch/CMakeLists.txt" ||
  fail "the README's CMakeLists.txt differs from examples/hello/CMakeLists.txt"
cp "$source_dir/examples/hello/main.cpp" "$work/cmake-sketch/"
cmake -S "$work/cmake-sketch" -B "$work/cmake-sketch/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake-sketch/build" -j2 >/dev/null
test -x "$work/cmake-sketch/build/hello" || fail "no sketch built with CMake"

# pkg-config: the README's Makefile.
pc=$(find "$prefix" -name glint.pc -path '*/pkgconfig/*')
[ -n "$pc" ] || fail "glint.pc is not installed"
# A sketch gets include folders, not the dependencies' build macros.
if PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags glint | grep -q -- '-D'; then
  fail "glint.pc pushes definitions into sketches: $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags glint)"
fi
mkdir "$work/make-sketch"
readme_block make > "$work/make-sketch/Makefile"
grep -q 'pkg-config --cflags --libs glint' "$work/make-sketch/Makefile" || fail "no Makefile in the README"
cp "$source_dir/examples/hello/main.cpp" "$work/make-sketch/"
PKG_CONFIG_PATH=$(dirname "$pc") make -s -C "$work/make-sketch" >/dev/null
test -x "$work/make-sketch/hello" || fail "no sketch built with pkg-config"

echo "sketch built against the installed package with CMake and with pkg-config"
