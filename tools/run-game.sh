#!/usr/bin/env bash
# Installs what is missing, builds only the game (the program, the plug-ins it
# loads, their libraries and its working directory build/game/) and starts it
# there. Without a display it runs under Xvfb. The build's full output goes to
# build/run-game-build.log; a second start with nothing to rebuild is quick.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/quiet-steps.sh
bash tools/install-deps.sh

LOG=build/run-game-build.log
# The program links its libraries; the plug-ins are loaded by name at run
# time, and the program's target already builds them with it.
TARGETS=(Quillmere game_data)

echo "Building the game (full output in $LOG)"
mkdir -p build
: >"$LOG"
if [ ! -f build/CMakeCache.txt ]; then
  quiet_build "$LOG" "configuring" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
quiet_build "$LOG" "building" --build build -j"${QUILLMERE_JOBS:-$(nproc)}" --target "${TARGETS[@]}"

cd build/game
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Quillmere is running in build/game/ on display ${DISPLAY:-$WAYLAND_DISPLAY}: close its window (or Alt+F4, or Ctrl+C here) to stop it."
  exec ../bin/Quillmere
fi
start_xvfb
trap stop_xvfbs EXIT
SERVER=$XVFB_NUMBER
if [ -z "$SERVER" ]; then
  echo "No display, and Xvfb did not start: the game needs one of them." >&2
  exit 1
fi
echo "Quillmere is running in build/game/ on Xvfb display :$SERVER, as there is no display (nothing to see): press Ctrl+C here to stop it."
DISPLAY=":$SERVER" ../bin/Quillmere
