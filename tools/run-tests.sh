#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite (the tests with windows under Xvfb), then the tests that need no
# display again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
JOBS=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 300 -E "Display\\."
# Tests with windows share one display and its keyboard focus: one at a time.
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build --output-on-failure --timeout 300 -R "Display\\."

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON
cmake --build build-asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$JOBS" --timeout 300 -E "Display\\."
