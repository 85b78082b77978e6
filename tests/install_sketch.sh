#!/usr/bin/env bash
# Installs glint from a build tree into a temporary prefix and builds the
# example sketch against it with find_package(glint), as an outside user would.
# Usage: install_sketch.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/examples/hello" -B "$work/hello" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/hello" -j2 >/dev/null
test -x "$work/hello/hello"
test -f "$work/prefix/include/glint/glint.h"
echo "sketch built against the installed package"
