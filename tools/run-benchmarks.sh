#!/usr/bin/env bash
# Builds the drawing benchmarks and runs them on an Xvfb server of their own:
# the board at every size (FModelDrawBench) and the main menu, the quest map
# and a level (GameFrameBench), each as the game runs it beside a plain OpenGL
# program drawing the same triangles with every processor. Runs are repeated
# and interleaved; each program ends with its ratio lines ("ratio N%"); last
# comes the game's resident memory in a level, and the machine's load before
# and after. The full output is in
# build/benchmarks.log.
#   QUILLMERE_BENCH_CPUS=1-7 runs everything on those processors (taskset), so
#   that "the first processor" the game pins itself to is one nothing else
#   pins to; QUILLMERE_BENCH_REPETITIONS=N (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/quiet-steps.sh
bash tools/install-deps.sh

LOG=build/benchmarks.log
mkdir -p build
: >"$LOG"
if [ ! -f build/CMakeCache.txt ]; then
  quiet_build "$LOG" "configuring" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
quiet_build "$LOG" "building" --build build -j"${QUILLMERE_JOBS:-$(nproc)}" \
  --target FModelDrawBench GameFrameBench Quillmere game_data

# Wide enough for the game's window and the plain program's side by side: a
# window partly under another would swap only what shows of it.
start_xvfb 1700x768x24
trap stop_xvfbs EXIT
if [ -z "$XVFB_NUMBER" ]; then
  echo "Xvfb did not start"
  exit 1
fi
# Other programs on the machine move every figure: the load goes with them.
echo "Load before: $(uptime | sed 's/.*load average/load average/')"
pin=()
if [ -n "${QUILLMERE_BENCH_CPUS:-}" ]; then pin=(taskset -c "$QUILLMERE_BENCH_CPUS"); fi
failed=0
for bench in FModelDrawBench GameFrameBench; do
  echo "$bench"
  if ! DISPLAY=":$XVFB_NUMBER" SDL_AUDIODRIVER=dummy "${pin[@]}" build/bin/$bench \
    --benchmark_repetitions="${QUILLMERE_BENCH_REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true >>"$LOG" 2>&1; then
    echo "  $bench failed: see $LOG"
    failed=1
  fi
  # This run's ratio lines: the log's last lines from this program.
  awk -v b="$bench" '/^Running / { mine = index($0, b) > 0 } mine' "$LOG" |
    sed 's/\x1b\[[0-9;]*m//g' | grep -E ' ratio [0-9]+%' | sed 's/^/  /' || true
done
# The level alone, so that the process holds the game and nothing else.
rss=$(DISPLAY=":$XVFB_NUMBER" SDL_AUDIODRIVER=dummy "${pin[@]}" build/bin/GameFrameBench \
  --benchmark_filter='BM_GameFrame/2/' --benchmark_min_time=0.5 2>&1 | tee -a "$LOG" |
  sed 's/\x1b\[[0-9;]*m//g' | awk '/^BM_GameFrame\/2\// { print $NF }' || true)
echo "Resident memory in a level: ${rss:-?} MB"
echo "Load after: $(uptime | sed 's/.*load average/load average/')"
exit "$failed"
