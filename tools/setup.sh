#!/usr/bin/env bash
# Installs everything Korvanth needs to build, run and test on Debian 12:
# Debian's packages, SDL3 built from Debian's own source package of the next
# release (Debian 12 has no SDL3), and stb's headers from the next release's
# source package (Debian 12's 2022 snapshot has known decoder faults; the
# project compiles the implementation itself, so the sanitizers see it).
# Runs as root (or through sudo) and never asks. SDL3 and stb are skipped
# when their prefixes already hold them.
set -euo pipefail


export DEBIAN_FRONTEND=noninteractive
SDL3_ROOT=/opt/korvanth-sdl3
STB_ROOT=/opt/korvanth-stb

packages=(
  build-essential cmake ninja-build pkg-config xz-utils dpkg-dev ca-certificates
  libxmp-dev libcurl4-openssl-dev libmpg123-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  xvfb xauth fonts-dejavu-core espeak-ng lame libmp3lame-dev vorbis-tools python3 tar
  libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxi-dev libxss-dev
  libxkbcommon-dev libxfixes-dev libxtst-dev
  libasound2-dev libpulse-dev libudev-dev libdbus-1-dev libgl-dev libegl-dev
  libwayland-dev wayland-protocols libdecor-0-dev
  gstreamer1.0-plugins-bad gstreamer1.0-plugins-good gstreamer1.0-nice
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev
  python3-aiortc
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

stb_ready() { [ -f "$STB_ROOT/current/include/stb/stb_image.h" ]; }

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

if packages_installed && sdl3_ready && stb_ready; then
  echo "setup: every package, SDL3 and stb are installed already; apt skipped"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -E bash "$0" "$@"
fi

add_trixie_sources
apt-get update -q
apt-get install -y -q --no-install-recommends "${packages[@]}"
build_sdl3
fetch_stb
echo "setup: done (SDL3 in $(readlink -f "$SDL3_ROOT/current"), stb in $(readlink -f "$STB_ROOT/current"))"
