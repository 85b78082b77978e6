# Sourced by the other scripts: installs the Debian packages a task needs,
# only those not yet installed, as root or through sudo.

GLINT_BUILD_PACKAGES="cmake g++ make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev libgl1-mesa-dri
  libfreeimage-dev libpoco-dev libepoxy-dev libglm-dev libopenal-dev libsndfile1-dev libmpg123-dev libkissfft-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libassimp-dev"
# Text: FreeType, fontconfig and the DejaVu fonts (the fonts the tests and examples use).
GLINT_BUILD_PACKAGES="$GLINT_BUILD_PACKAGES libfreetype-dev libfontconfig-dev fonts-dejavu-core"
GLINT_DISPLAY_PACKAGES="xvfb xauth x11-utils"
GLINT_TEST_PACKAGES="libgtest-dev libgmock-dev libx11-dev libxtst-dev libxres-dev ffmpeg"
GLINT_BENCH_PACKAGES="libsdl2-dev mesa-utils libsfml-dev ffmpeg mpv time"
GLINT_SANITIZE_PACKAGES="clang libclang-rt-14-dev"

# glint_install PACKAGE... : apt-get install whatever of PACKAGE... is missing.
glint_install() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "glint: missing packages (${missing[*]}) and no sudo to install them" >&2; return 1
    fi
  fi
  echo "glint: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# glint_configure_build BUILD_DIR [CMAKE_ARGS...] : configure (once) and build.
glint_configure_build() {
  local dir=$1; shift
  cmake -S "$GLINT_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
