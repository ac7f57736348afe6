#!/usr/bin/env bash
# Builds the LWO2 reader's libFuzzer target (the `fuzz` preset: clang, ASan +
# UBSan, in build-fuzz/) and runs it, seeded with the fixtures, the malformed
# files the tests write and the kept corpus. Inputs that crash are written to
# tests/fuzz/lwo2-corpus/, where the replay test picks them up.
#
#   scripts/fuzz-lwo2.sh [SECONDS] [extra libFuzzer options...]   (default 300 s)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-300}"
shift || true

(
  cd "$root"
  cmake --preset fuzz -DQUORLEX_WERROR=ON >/dev/null
  cmake --build --preset fuzz -j"$(nproc)"
)

seeds="$build/lwo2-seeds"
work="$build/lwo2-corpus"
kept="$root/tests/fuzz/lwo2-corpus"
rm -rf "$seeds"
mkdir -p "$seeds" "$work" "$kept"
"$build/modhost-lib/lwo2/lwo2_write_malformed" "$seeds/malformed"
cp -r "$root/tests/fixtures/lwo" "$seeds/fixtures"
# The same files as chunk records (the fuzz target's second input form; see
# tests/lwo2/fuzz_input.h): selector, U2 length, body.
if command -v python3 >/dev/null; then
  python3 - "$seeds" <<'PY'
import os, struct, sys
ids = [b"TAGS", b"LAYR", b"PNTS", b"POLS", b"PTAG", b"VMAP", b"VMAD", b"BBOX", b"VMPA", b"SURF",
       b"FORM", b"XTRA"]
seeds = sys.argv[1]
out = os.path.join(seeds, "records")
os.makedirs(out, exist_ok=True)
for top, _, names in os.walk(seeds):
    for name in names:
        data = open(os.path.join(top, name), "rb").read()
        if len(data) < 12 or data[:4] != b"FORM" or data[8:12] != b"LWO2" or len(data) > 65536:
            continue
        records, at = bytearray([1]), 12
        while at + 8 <= len(data):
            cid, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
            body = data[at + 8:at + 8 + length][:65535]
            records += bytes([ids.index(cid) if cid in ids else 11]) + struct.pack(">H", len(body))
            records += body
            at += 8 + length + (length & 1)
        open(os.path.join(out, name), "wb").write(records)
PY
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
"$build/modhost-lib/lwo2/lwo2_fuzz" "$work" "$seeds" "$kept" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$kept/crash-" -print_final_stats=1 "$@"
