#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and packaging need:
# the native toolchain and test libraries, the 32-bit Linux build, and the
# 32-bit Windows cross build with Wine to load it.
#
#   scripts/install-deps.sh            everything (scripts/test.sh)
#   scripts/install-deps.sh --native   what the default build of modhost and
#                                      the module needs (scripts/demo.sh)
#
# When everything is there it does nothing and succeeds, for any user. When
# something is missing it installs it with apt-get: as root, or through sudo;
# without either it says what is missing and how to install it, and fails.
set -euo pipefail

native_only=0 native_flag=""
case ${1:-} in
  --native) native_only=1 native_flag=--native ;;
  "") ;;
  *) echo "install-deps: unknown option \"$1\"; give --native or nothing" >&2; exit 2 ;;
esac

# The default build: modhost, the module and the tests it configures.
native_packages=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev googletest nlohmann-json3-dev
  libfreetype-dev libpng-dev fonts-dejavu-core
  libcairo2-dev   # the views of `modhost view` and `run --view`
  libjs-three     # three.js, embedded in the pages of `view --html` and `run --html`
)
packages=(
  "${native_packages[@]}"
  # the other native builds and checks
  clang clang-format libclang-rt-14-dev libbenchmark-dev libassimp-dev
  gnuplot-nox file binutils
  chromium   # the pages of --html opened, looked at and clicked (tests/browser/)
  strace   # scripts/test.sh: the i386 build runs no 32-bit program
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

if ((native_only)); then
  packages=("${native_packages[@]}")
fi

need_i386=0
if ((!native_only)) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  need_i386=1
fi

missing=()
for package in "${packages[@]}"; do
  is_installed "$package" || missing+=("$package")
done

# Root, or sudo, for what must be installed; found only when something is.
as_root=()
need_root() {
  local what=$1
  [[ $(id -u) -eq 0 ]] && return 0
  if command -v sudo >/dev/null; then
    as_root=(sudo)
    return 0
  fi
  echo "install-deps: missing $what, and this user is not root and has no sudo." >&2
  echo "install-deps: as root, run: bash scripts/install-deps.sh${native_flag:+ $native_flag}" >&2
  exit 1
}

# Debian's sources of FreeType and libpng, which the Windows builds of
# modhost cross-compile (cmake/windows-panel-libraries.cmake), unpacked here.
windows_sources=/usr/local/src/quorlex-windows-sources
have_windows_sources() {
  compgen -G "$windows_sources/freetype-2*/CMakeLists.txt" >/dev/null &&
    compgen -G "$windows_sources/libpng1.6-*/CMakeLists.txt" >/dev/null
}
fetch_windows_sources() {
  have_windows_sources && return 0
  need_root "the Windows builds' FreeType and libpng sources in $windows_sources"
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
  ((native_only)) || fetch_windows_sources
  exit 0
fi
if ((${#missing[@]})); then
  need_root "the packages ${missing[*]}"
else
  need_root "the i386 architecture in dpkg (for wine32)"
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
if ((${#missing[@]})); then
  ${as_root[@]+"${as_root[@]}"} apt-get install -y -q "${missing[@]}" || cannot_install
fi
((native_only)) || fetch_windows_sources
