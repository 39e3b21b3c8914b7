#!/usr/bin/env bash
# Installs everything Korvanth needs to build, run and test on Debian 12:
# Debian's packages, SDL3 built from Debian's own source package of the next
# release (Debian 12 has no SDL3), and stb's headers from the next release's
# source package (Debian 12's 2022 snapshot has known decoder faults; the
# project compiles the implementation itself, so the sanitizers see it).
# For the Windows build it also installs the mingw-w64 cross compilers and
# wine, and cross-builds SDL3, libxmp and mpg123 as static libraries into
# /opt/korvanth-win64/<versions>.
# Runs as root (or through sudo) and never asks. SDL3, stb and the Windows
# libraries are skipped when their prefixes already hold them.
set -euo pipefail


export DEBIAN_FRONTEND=noninteractive
SDL3_ROOT=/opt/korvanth-sdl3
STB_ROOT=/opt/korvanth-stb
WIN64_ROOT=/opt/korvanth-win64
TOOLCHAIN="$(cd "$(dirname "$0")/.." && pwd)/cmake/mingw-w64.cmake"
GO_XSYS_ROOT=/opt/korvanth-go-xsys

packages=(
  build-essential cmake ninja-build pkg-config xz-utils dpkg-dev ca-certificates
  libxmp-dev libcurl4-openssl-dev libmpg123-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  xvfb xauth unzip fonts-dejavu-core espeak-ng lame libmp3lame-dev vorbis-tools python3 tar
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev
  libxkbcommon-dev libxfixes-dev libxtst-dev
  libasound2-dev libpulse-dev libudev-dev libdbus-1-dev libgl-dev libegl-dev
  libwayland-dev wayland-protocols libdecor-0-dev
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-good gstreamer1.0-nice
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  python3-aiortc
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  libz-mingw-w64-dev wine64
  golang-go golang-github-pion-webrtc.v3-dev
)

# A source-only entry for the next release, built from the machine's own
# Debian entry. Binary entries of another release would upgrade libc.
add_trixie_sources() {
  local list=/etc/apt/sources.list.d/korvanth-trixie-src.sources
  [ -f "$list" ] && return 0
  local uri="" key=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    key=$(awk '/^Signed-By:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "setup: no Debian apt entry found" >&2; exit 1; }
  [ -n "$key" ] || key=/usr/share/keyrings/debian-archive-keyring.gpg
  printf 'Types: deb-src\nURIs: %s\nSuites: trixie\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$key" > "$list"
}

# Source-only entries of Debian 12 itself: a library whose next-release
# sources are not served is taken from this release's.
add_bookworm_sources() {
  local list=/etc/apt/sources.list.d/korvanth-bookworm-src.sources
  [ -f "$list" ] && return 0
  sed 's/^Suites: trixie$/Suites: bookworm/' /etc/apt/sources.list.d/korvanth-trixie-src.sources > "$list"
}

sdl3_version() {
  apt-cache showsrc libsdl3 2>/dev/null |
    awk '/^Version:/{print $2}' | sed 's/+.*//; s/-.*//' | sort -V | tail -n 1
}

build_sdl3() {
  local version prefix work
  version=$(sdl3_version)
  [ -n "$version" ] || { echo "setup: no SDL3 source package in trixie" >&2; exit 1; }
  prefix="$SDL3_ROOT/$version"
  if [ -f "$prefix/lib/cmake/SDL3/SDL3ConfigVersion.cmake" ] || \
     [ -f "$prefix/lib64/cmake/SDL3/SDL3ConfigVersion.cmake" ]; then
    echo "setup: SDL3 $version already in $prefix"
  else
    work=$(mktemp -d)
    (
      cd "$work"
      apt-get source --download-only "libsdl3/trixie"
      tar xf libsdl3_*.orig.tar.*
      cd SDL3-*/
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=ON -DSDL_STATIC=OFF \
        -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_INSTALL_LIBDIR=lib
      cmake --build build -j"$(nproc)"
      cmake --install build
    )
    rm -rf "$work"
  fi
  ln -sfn "$prefix" "$SDL3_ROOT/current"
}

stb_version() {
  apt-cache showsrc libstb 2>/dev/null |
    awk '/^Version:/{print $2}' | sed 's/+.*//' | sort -V | tail -n 1
}

# Only the headers (and stb_vorbis.c, which is its own header) are taken:
# src/resources/stb_libraries.c compiles the implementations.
fetch_stb() {
  local version prefix work
  version=$(stb_version)
  [ -n "$version" ] || { echo "setup: no stb source package in trixie" >&2; exit 1; }
  prefix="$STB_ROOT/$version"
  if [ -f "$prefix/include/stb/stb_image.h" ]; then
    echo "setup: stb $version already in $prefix"
  else
    work=$(mktemp -d)
    (
      cd "$work"
      apt-get source --download-only "libstb/trixie"
      tar xf libstb_*.orig.tar.*
      mkdir -p "$prefix/include/stb"
      cp libstb-*/stb_*.h libstb-*/stb_vorbis.c libstb-*/LICENSE "$prefix/include/stb/"
    )
    rm -rf "$work"
  fi
  ln -sfn "$prefix" "$STB_ROOT/current"
}

# The newest version of a source package the release offers.
source_version() {
  apt-cache showsrc "$1" 2>/dev/null | awk -v p="$1" '/^Package:/{ok=($2==p)} ok && /^Version:/{print $2}' |
    sort -V | tail -n 1
}

# Downloads a source package from the first release that serves its files
# (trixie, then bookworm) into the working folder and prints that release.
fetch_source() {
  local release
  for release in trixie bookworm; do
    if apt-get source --download-only "$1/$release" >/dev/null 2>&1; then
      echo "$release"
      return 0
    fi
    rm -f ./*.dsc ./*.tar.* 2>/dev/null || true
  done
  echo "setup: no release serves the sources of $1" >&2
  return 1
}

win64_name() {
  echo "sdl3-$(sdl3_version)_xmp-$(source_version libxmp)_mpg123-$(source_version mpg123)" | sed 's/+[^_]*//g'
}

win64_ready() {
  [ -f "$WIN64_ROOT/current/lib/cmake/SDL3/SDL3Config.cmake" ] &&
    [ -f "$WIN64_ROOT/current/lib/libxmp.a" ] && [ -f "$WIN64_ROOT/current/lib/libmpg123.a" ]
}

# The Windows libraries, static, built with the mingw-w64 compilers of the
# posix thread model from Debian's source packages:
# - SDL3 from trixie (as on Linux). Debian strips the precompiled Direct3D
#   shaders from its sources, so the Direct3D renderers and the GPU API are
#   off; the OpenGL and software renderers stay.
# - libxmp from trixie when its files are served, else from bookworm (here
#   trixie's were not served: bookworm's 4.5.0 is what builds). Its header
#   marks every function as a DLL import unless BUILDING_STATIC is defined,
#   which the game's build does.
# - mpg123 from trixie, the library only (no programs, no output modules).
build_win64() {
  local name prefix work release
  add_bookworm_sources
  apt-get update -q >/dev/null
  name=$(win64_name)
  prefix="$WIN64_ROOT/$name"
  if [ -f "$prefix/lib/cmake/SDL3/SDL3Config.cmake" ] && [ -f "$prefix/lib/libxmp.a" ] &&
     [ -f "$prefix/lib/libmpg123.a" ]; then
    echo "setup: the Windows libraries are already in $prefix"
  else
    work=$(mktemp -d)
    local cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release
                 -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)
    (
      set -e
      cd "$work"
      mkdir sdl3 xmp mpg123
      if [ ! -f "$prefix/lib/cmake/SDL3/SDL3Config.cmake" ]; then
        cd sdl3 && fetch_source libsdl3 >/dev/null && tar xf libsdl3_*.orig.tar.* && cd SDL3-*/
        cmake -S . -B build "${cross[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TESTS=OFF \
          -DSDL_EXAMPLES=OFF -DSDL_RENDER_D3D=OFF -DSDL_RENDER_D3D11=OFF -DSDL_RENDER_D3D12=OFF \
          -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_VULKAN=OFF >/dev/null
        cmake --build build -j"$(nproc)" && cmake --install build >/dev/null
        cd "$work"
      fi
      # bookworm's libxmp (4.5.0) ships no CMake files: its own configure.
      if [ ! -f "$prefix/lib/libxmp.a" ]; then
        cd xmp && release=$(fetch_source libxmp) && echo "setup: libxmp from $release"
        tar xf libxmp_*.orig.tar.* && cd libxmp-*/
        ./configure -q --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --prefix="$prefix" \
          --libdir="$prefix/lib" --disable-shared --enable-static >/dev/null
        make -s -j"$(nproc)" && make -s install >/dev/null
        cd "$work"
      fi
      if [ ! -f "$prefix/lib/libmpg123.a" ]; then
        cd mpg123 && fetch_source mpg123 >/dev/null && tar xf mpg123_*.orig.tar.* && cd mpg123-*/
        cmake -S ports/cmake -B build "${cross[@]}" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF \
          -DBUILD_LIBOUT123=OFF >/dev/null
        cmake --build build -j"$(nproc)" && cmake --install build >/dev/null
      fi
    )
    rm -rf "$work"
    [ -f "$prefix/lib/libxmp.a" ] && [ -f "$prefix/lib/libmpg123.a" ] ||
      { echo "setup: the Windows libraries did not build" >&2; exit 1; }
  fi
  ln -sfn "$prefix" "$WIN64_ROOT/current"
}

stb_ready() { [ -f "$STB_ROOT/current/include/stb/stb_image.h" ]; }

# pion needs golang.org/x/sys/windows on Windows, which Debian's
# golang-golang-x-sys-dev leaves out: it is taken from the source package of
# the installed version (bookworm's), so it matches the rest of x/sys.
fetch_go_xsys_windows() {
  local full version prefix work
  full=$(dpkg-query -W -f='${Version}' golang-golang-x-sys-dev)
  version=${full%-*}
  prefix="$GO_XSYS_ROOT/$version"
  if [ -f "$prefix/windows/syscall_windows.go" ]; then
    echo "setup: x/sys/windows $version already in $prefix"
  else
    work=$(mktemp -d)
    (
      cd "$work"
      apt-get source --download-only "golang-golang-x-sys=$full"
      tar xf golang-golang-x-sys_*.orig.tar.*
      mkdir -p "$prefix"
      cp -r golang-golang-x-sys-*/windows golang-golang-x-sys-*/LICENSE "$prefix/"
    )
    rm -rf "$work"
  fi
  ln -sfn "$prefix" "$GO_XSYS_ROOT/current"
}

go_xsys_ready() { [ -f "$GO_XSYS_ROOT/current/windows/syscall_windows.go" ]; }

# True when every package above is installed.
packages_installed() {
  local missing
  missing=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${packages[@]}" 2>/dev/null |
            awk '$1 != "installed"' | wc -l)
  [ "$missing" -eq 0 ] &&
    [ "$(dpkg-query -W -f='${Package}\n' "${packages[@]}" 2>/dev/null | wc -l)" -eq "${#packages[@]}" ]
}

sdl3_ready() {
  [ -f "$SDL3_ROOT/current/lib/cmake/SDL3/SDL3ConfigVersion.cmake" ] ||
    [ -f "$SDL3_ROOT/current/lib64/cmake/SDL3/SDL3ConfigVersion.cmake" ]
}

if packages_installed && sdl3_ready && stb_ready && win64_ready && go_xsys_ready; then
  echo "setup: every package, SDL3, stb, the Windows libraries and x/sys/windows are installed already; apt skipped"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -E bash "$0" "$@"
fi

add_trixie_sources
apt-get update -q
# dpkg's sync after every file it unpacks is most of the install's time on a
# new machine; a setup cut short is simply run again.
apt-get install -y -q --no-install-recommends -o Dpkg::Options::=--force-unsafe-io "${packages[@]}"
build_sdl3
fetch_stb
build_win64
fetch_go_xsys_windows
echo "setup: done (SDL3 in $(readlink -f "$SDL3_ROOT/current"), stb in $(readlink -f "$STB_ROOT/current"),"\
  "the Windows libraries in $(readlink -f "$WIN64_ROOT/current"))"
