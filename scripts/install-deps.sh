#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and packaging need:
# the native toolchain and test libraries, the 32-bit Linux build, and the
# 32-bit Windows cross build with Wine to load it. Idempotent: apt is skipped when all is there.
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
  # the Debian package and its check (scripts/package-deb.sh)
  dpkg-dev lintian
  # 32-bit Windows module and its checks under Wine
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools
  wine wine32:i386
  # 64-bit Windows module and its checks under 64-bit Wine
  g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64
  # 32-bit Linux build (linux32 preset): -m32 with the sanitizers' i386
  # run-time, and the i386 libraries beside the amd64 ones (Multi-Arch: same)
  gcc-multilib g++-multilib
  libfreetype-dev:i386 libpng-dev:i386 zlib1g-dev:i386 libcairo2-dev:i386
  libgtest-dev:i386 libgmock-dev:i386
  # panel text and PNG files in the Windows modhost.exe: zlib for mingw-w64;
  # FreeType and libpng come as source packages (below)
  libz-mingw-w64-dev dpkg-dev
)

# NAME is the machine's own architecture (or an "all" package), NAME:ARCH that
# one; a package installed for both amd64 and i386 is listed once for each.
native=$(dpkg --print-architecture)
is_installed() {
  local name=${1%%:*} arch=${1#*:}
  [[ $arch == "$1" ]] && arch=$native
  dpkg-query -W -f='${Status} ${Architecture}\n' "$name" 2>/dev/null |
    grep -qxE "install ok installed ($arch|all)"
}

need_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
fi

missing=()
for package in "${packages[@]}"; do
  is_installed "$package" || missing+=("$package")
done

# Debian's sources of FreeType and libpng, which the Windows builds of
# modhost cross-compile (cmake/windows-panel-libraries.cmake), unpacked here.
windows_sources=/usr/local/src/quorlex-windows-sources
have_windows_sources() {
  compgen -G "$windows_sources/freetype-2*/CMakeLists.txt" >/dev/null &&
    compgen -G "$windows_sources/libpng1.6-*/CMakeLists.txt" >/dev/null
}
fetch_windows_sources() {
  have_windows_sources && return 0
  # apt-get source reads deb-src entries: the same archives as the deb ones.
  if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    local entries=/etc/apt/sources.list.d/quorlex-deb-src.sources
    if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        ${as_root[@]+"${as_root[@]}"} tee "$entries" >/dev/null
    else
      grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        ${as_root[@]+"${as_root[@]}"} tee "${entries%.sources}.list" >/dev/null
    fi
    ${as_root[@]+"${as_root[@]}"} apt-get update -q
  fi
  ${as_root[@]+"${as_root[@]}"} mkdir -p "$windows_sources"
  local package version fetched
  for package in freetype libpng1.6; do
    compgen -G "$windows_sources/$package-[0-9]*/CMakeLists.txt" >/dev/null && continue
    # The newest version first; an archive may list one that it cannot serve.
    fetched=0
    for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -urV); do
      if (cd "$windows_sources" &&
        ${as_root[@]+"${as_root[@]}"} apt-get source -q "$package=$version"); then
        fetched=1
        break
      fi
    done
    if ((fetched == 0)); then
      echo "install-deps: cannot fetch the source package $package (apt-get source);" >&2
      echo "install-deps: without it modhost.exe draws no panel text and its tests fail." >&2
      exit 1
    fi
  done
}

if [[ $need_i386 -eq 0 && ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages present"
  fetch_windows_sources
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
fetch_windows_sources
