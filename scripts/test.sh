#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, runs the device job tests
# under ThreadSanitizer, then runs each fuzz target for a short bounded time.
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

# The device jobs' threads once more under ThreadSanitizer: only what their
# tests need is built.
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DVTPRO_TSAN=ON -DVTPRO_GUI=ON -DVTPRO_TESTS=ON
cmake --build build/tsan -j "$jobs" --target test_gui_usb
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/gui/usb/tsan.supp" \
  build/tsan/tests/gui/usb/test_gui_usb

bash scripts/fuzz.sh "${VTPRO_FUZZ_SECONDS:-20}"
