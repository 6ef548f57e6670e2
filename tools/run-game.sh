#!/usr/bin/env bash
# Installs what is missing, builds the game, copies data/ to build/game/ and
# starts the game there. Without a display it runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/game
if [ -n "${DISPLAY:-}" ]; then
  exec ../bin/Quillmere
else
  echo "No DISPLAY: running under Xvfb." >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" ../bin/Quillmere
fi
