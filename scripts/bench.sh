#!/usr/bin/env bash
# Builds an optimised tree and runs every benchmark; the README's figures
# come from this.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DVTPRO_TESTS=OFF -DVTPRO_BENCH=ON
cmake --build build/bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    bench_gui_*) bash scripts/with-display.sh "$b" "$@" ;;  # real windows
    *) "$b" "$@" ;;
  esac
done
