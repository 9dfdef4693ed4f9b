#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then runs each fuzz target
# for a short bounded time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/install-deps.sh
jobs="$(nproc)"

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DVTPRO_SANITIZE=ON -DVTPRO_BENCH=ON -DVTPRO_GUI=ON -DVTPRO_TESTS=ON
cmake --build build/test -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
bash scripts/with-display.sh ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600

bash scripts/fuzz.sh "${VTPRO_FUZZ_SECONDS:-20}"
