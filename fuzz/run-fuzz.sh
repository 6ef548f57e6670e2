#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs one of them.
#   bash fuzz/run-fuzz.sh TARGET [RUNS] [SECONDS] [libFuzzer options...]
# TARGET is one of: xml ini shape level quest statistics image wav ogg sound_cache
# font model_x model_obj profile profile_list config dialog background animation.
# The run stops after RUNS executions (default 1000000) or SECONDS (default 600),
# whichever comes first. New inputs go to build-fuzz/fuzz/corpus/TARGET/; a
# crash leaves its input in build-fuzz/fuzz/ (copy it to fuzz/corpus/TARGET/
# once mended, so the replay tests keep it).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name}
runs=${2:-1000000}
seconds=${3:-600}
shift $(( $# < 3 ? $# : 3 ))
command -v clang++ >/dev/null || { echo "clang is needed: apt-get install clang libclang-rt-dev" >&2; exit 1; }
root=$PWD
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_SANITIZE=ON \
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
fi
cmake --build build-fuzz -j4 --target "${target}_fuzzer" game_data
mkdir -p "build-fuzz/fuzz/corpus/$target"
# libFuzzer reads its inputs from folders: the seeds are gathered into one.
seeds="build-fuzz/fuzz/seeds/$target"
rm -rf "$seeds" && mkdir -p "$seeds"
while read -r seed; do
  if [ -d "$seed" ]; then find "$seed" -type f -exec cp -t "$seeds" {} +; else cp "$seed" "$seeds"; fi
done < "build-fuzz/fuzz/$target.seeds"
# The targets write each input to a scratch file: in memory where possible.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
# The quest names its level files from the game's working directory.
cd build-fuzz/game
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS=suppressions="$root/fuzz/lsan.supp" \
  "$root/build-fuzz/bin/${target}_fuzzer" -runs="$runs" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -max_len=16384 -timeout=10 -print_final_stats=1 -artifact_prefix="$root/build-fuzz/fuzz/$target-" \
  "$@" "$root/build-fuzz/fuzz/corpus/$target" "$root/$seeds"
