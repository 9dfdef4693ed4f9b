#!/usr/bin/env bash
# Builds an optimised VTProArranger and starts it.
#
#   bash scripts/run.sh            the unit when its USB bridge is plugged in,
#                                  else the emulated unit
#   bash scripts/run.sh --unit     the unit through its USB bridge
#   bash scripts/run.sh --emulated the emulated unit
#
# The emulated unit keeps its flash in the user's data folder between runs;
# the first run fills it with a few short demo programs. Without a display
# the program runs under a private Xvfb: once it has read the unit's program
# list a screenshot of the window is saved (its path is printed) and the
# program is closed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

mode=auto
for arg in "$@"; do
  case "$arg" in
    --unit) mode=unit ;;
    --emulated) mode=emulated ;;
    *) echo "usage: bash scripts/run.sh [--unit|--emulated]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVTPRO_TESTS=OFF -DVTPRO_GUI=ON >/dev/null
cmake --build build/release --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target VTProArranger seed_unit

program="$root/build/release/gui/VTProArranger"
seeder="$root/build/release/emulator/seed/seed_unit"

# The unit's USB-serial bridge: vendor 0403, product 6001.
bridge_present() {
  local d
  for d in /sys/bus/usb/devices/*; do
    [ -r "$d/idVendor" ] && [ -r "$d/idProduct" ] || continue
    if [ "$(cat "$d/idVendor")" = 0403 ] && [ "$(cat "$d/idProduct")" = 6001 ]; then
      return 0
    fi
  done
  return 1
}

if [ "$mode" = auto ]; then
  if bridge_present; then mode=unit; else mode=emulated; fi
fi

if [ "$mode" = emulated ]; then
  unit_dir="${XDG_DATA_HOME:-$HOME/.local/share}/ZantSound/emulated-unit"
  mkdir -p "$unit_dir"
  export VTPRO_EMULATED_UNIT="$unit_dir"
  if [ -z "$(ls -A "$unit_dir")" ]; then
    echo "Filling the emulated unit in $unit_dir with demo programs..."
    # The link's waits are shortened for the filling only; the program then
    # talks to the unit at the real unit's pace.
    VTPRO_LINK_TIME_SCALE=0.02 "$seeder" "$unit_dir"
  fi
  echo "Running against the emulated unit in $unit_dir"
else
  unset VTPRO_EMULATED_UNIT
  echo "Running against the unit on USB"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$program"
fi

# No display: a private Xvfb, a screenshot once the unit's programs show.
log="${XDG_CACHE_HOME:-$HOME/.cache}/ZantSound/log/app.log"
shot_dir="$root/build/release/screenshots"
shot="$shot_dir/VTProArranger.png"
mkdir -p "$shot_dir"
rm -f "$log"

# Xvfb picks a free display itself and reports its number.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() { kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"; }
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.1
done
if [ ! -s "$display_file" ]; then
  echo "Xvfb did not start." >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$display_file")"
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

"$program" &
program_pid=$!

ready=no
for _ in $(seq 900); do
  if [ -f "$log" ] && grep -q "Program list read" "$log"; then ready=yes; break; fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if [ "$ready" = no ]; then
  echo "The program did not read a program list from the unit; the screenshot shows what it shows." >&2
fi
# The reads that follow the program list (flash usage, loop group, protect
# flags) and a few LED ticks.
sleep 5
title="ZantSound Vortel Pro Arranger"
if ! import -display "$DISPLAY" -window "$title" "$shot" 2>/dev/null; then
  import -display "$DISPLAY" -window root "$shot"
fi
echo "Screenshot: $shot"

# SIGTERM closes the window as the user would: settings are written and the
# unit is let go.
kill -TERM "$program_pid" 2>/dev/null || true
status=0
wait "$program_pid" || status=$?
exit "$status"
