#!/usr/bin/env bash
# Builds the Windows packages of both widths: the module's
# (Quorlex-<version>-win32.zip, -win64.zip) and modhost's beside it
# (modhost-<version>-win32.zip, -win64.zip), in build-win32/ and build-win64/.
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in win32 win64; do
  echo "package-windows: building the $preset preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)" >/dev/null
  cmake --build --preset "$preset" --target package >/dev/null
  cmake --build --preset "$preset" --target modhost_package >/dev/null
  ls build-"$preset"/Quorlex-*-"$preset".zip build-"$preset"/modhost-*-"$preset".zip
done
