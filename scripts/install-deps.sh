#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and packaging need:
# the native toolchain and test libraries, and the 32-bit Windows cross
# build with Wine to load it. Idempotent: apt is skipped when all is there.
# Run as root, or as a user who may use sudo.
set -euo pipefail

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  as_root=(sudo)
fi

packages=(
  # native build and tests
  cmake make g++ clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  libfreetype-dev libpng-dev fonts-dejavu-core libassimp-dev
  libcairo2-dev   # the views of `modhost view` and `run --view`
  gnuplot-nox file binutils pkg-config
  # 32-bit Windows module and its checks under Wine
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools
  wine wine32:i386
  # 64-bit Windows module and its checks under 64-bit Wine
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64
)

is_installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" == "install ok installed" ]]
}

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
fi

missing=()
for package in "${packages[@]}"; do
  is_installed "$package" || missing+=("$package")
done

if [[ $need_i386 -eq 0 && ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [[ $need_i386 -eq 1 ]]; then
  ${as_root[@]+"${as_root[@]}"} dpkg --add-architecture i386   # wine32 is an i386 package
fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
cannot_install() {
  echo "install-deps: cannot install ${missing[*]}." >&2
  echo "install-deps: the build and its tests need them all (the Windows checks need" >&2
  echo "install-deps: mingw-w64, wine and wine32:i386); without them those tests fail." >&2
  exit 1
}
${as_root[@]+"${as_root[@]}"} apt-get update -q || cannot_install
${as_root[@]+"${as_root[@]}"} apt-get install -y -q "${missing[@]}" || cannot_install
