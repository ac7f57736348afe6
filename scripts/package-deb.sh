#!/usr/bin/env bash
# Builds the Debian package of modhost and the module from the default
# build (cpack -G DEB), holds it to lintian (no error may remain) and
# checks that the unpacked package runs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Only what the package holds: not the Windows trees of the tests.
echo "package-deb: building the default preset's modhost, module, shim and manual"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" \
  --target modhost pluginServer modhost_failmalloc modhost_manual >/dev/null
rm -f build/quorlex_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/quorlex_*.deb)

echo "package-deb: lintian $deb"
lintian --fail-on error --tag-display-limit 0 "$deb"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
"$unpacked/usr/bin/modhost" --version
"$unpacked/usr/bin/modhost" list "$unpacked/usr/lib/quorlex/pluginServer.so" --names | wc -l |
  grep -qx 8 || { echo "package-deb: the packaged module has not 8 servers" >&2; exit 1; }
echo "package-deb: $deb passes lintian and runs"
