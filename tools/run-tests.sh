#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test in four
# passes: the tests that need no display; the tests with windows, a share of
# them on each of a few Xvfb servers of their own (on one server they would
# share its keyboard focus, so each server runs its share one at a time); the
# tests that need no display again under AddressSanitizer and
# UndefinedBehaviorSanitizer; and the test programs whose code starts threads
# (the processor scopes, the GL driver's threads, the sound mixer, the real
# game through the end-to-end driver with its frame trace on) under
# ThreadSanitizer.
#
# Shows short progress, one line per failing test followed by its output, and
# ends with the one line "N passed, M failed" over every pass (a build that
# fails counts as one failure). The full build and ctest output is kept in
# build/*.log. Exits non-zero when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/quiet-steps.sh
if ! bash tools/install-deps.sh; then
  echo "FAILED: installing the packages"
  echo "0 passed, 1 failed"
  exit 1
fi

JOBS=${QUILLMERE_JOBS:-$(nproc)}
DISPLAY_SERVERS=$(( JOBS >= 8 ? 4 : (JOBS >= 2 ? JOBS / 2 : 1) ))
CPUS=$(nproc)
PASSED=0
FAILED=0
REPORT=build/test-failures.txt
trap stop_xvfbs EXIT

# One ctest result line: "  12/340 Test  #57: Suite.Name ......   Passed    0.10 sec".
RESULT_LINE='^ *[0-9]+/[0-9]+ Test +#[0-9]+: '

count_results() { cat "$@" 2>/dev/null | grep -cE "$RESULT_LINE" || true; }

# tally PASS LOG...: adds the results in the logs to the totals and writes each
# failure (its result line, then its output) to the report.
tally() {
  local pass=$1 counts p f before
  shift
  before=$(wc -l <"$REPORT")
  counts=$(awk -v pass="$pass" -v report="$REPORT" -v re="$RESULT_LINE" '
    function flush() {
      if (name == "") return
      sub(/(\n    )+$/, "", body)
      print body >> report
      name = ""
    }
    $0 ~ re {
      flush()
      if ($0 ~ / Passed +[0-9.]+ sec/) { passed++; next }
      if ($0 ~ /\*\*\*Skipped|Not Run \(Disabled\)/) next
      failed++
      line = $0; sub(re, "", line)
      name = line; sub(/ .*|\*\*\*.*/, "", name)
      status = substr(line, length(name) + 1); gsub(/^[ .*]+/, "", status); gsub(/ +/, " ", status)
      body = "FAILED [" pass "] " name " (" status ")"
      next
    }
    /^ +Start +[0-9]+: / { next }
    /^[0-9]+% tests passed/ || /^The following tests FAILED/ { flush(); next }
    name != "" { body = body "\n    " $0 }
    END { flush(); printf "%d %d\n", passed, failed }
  ' "$@")
  read -r p f <<<"$counts"
  PASSED=$((PASSED + p))
  FAILED=$((FAILED + f))
  echo "  $pass: $p passed, $f failed"
  tail -n +"$((before + 1))" "$REPORT"
}

# watch_tests LABEL TOTAL PIDS... -- LOGS...: progress until every pid has ended.
watch_tests() {
  local label=$1 total=$2 pids=() logs=() pid alive done pct
  shift 2
  while [ "$1" != "--" ]; do pids+=("$1"); shift; done
  shift
  logs=("$@")
  while :; do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    done=$(count_results "${logs[@]}")
    pct=0
    [ "$total" -gt 0 ] && pct=$((done * 100 / total))
    progress "$label" "$pct" "$done/$total tests"
    [ "$alive" -eq 0 ] && break
    sleep 1
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  progress_end
}

test_count() { ctest "$@" -N | sed -n 's/^Total Tests: //p'; }

build_failed() {
  FAILED=$((FAILED + 1))
  echo "FAILED [$1] $2" | tee -a "$REPORT"
}

mkdir -p build
: >"$REPORT"
rm -f build/test-*.log build/build*.log
START=$SECONDS

echo "Building (full output in build/build.log)"
if quiet_build build/build.log "configuring" -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
   quiet_build build/build.log "building" --build build -j"$JOBS"; then
  echo "Tests without a display (build/test-plain.log)"
  total=$(test_count --test-dir build -E 'Display\.')
  ctest --test-dir build --output-on-failure -j"$JOBS" --timeout 300 -E 'Display\.' >build/test-plain.log 2>&1 &
  watch_tests "plain" "$total" $! -- build/test-plain.log
  tally "plain" build/test-plain.log

  echo "Tests with windows, on $DISPLAY_SERVERS Xvfb servers (build/test-display-*.log)"
  total=$(test_count --test-dir build -R 'Display\.')
  pids=()
  logs=()
  for ((share = 1; share <= DISPLAY_SERVERS; share++)); do
    start_xvfb
    number=$XVFB_NUMBER
    log=build/test-display-$share.log
    logs+=("$log")
    if [ -z "$number" ]; then
      echo "Xvfb did not start" >"$log"
      build_failed "display" "Xvfb did not start for share $share"
      continue
    fi
    # Each share on processors of its own: every program pins its main loop to the first processor
    # it was given, so shares on the same processors would all run their games on one of them.
    first=$(( (share - 1) * CPUS / DISPLAY_SERVERS ))
    last=$(( share * CPUS / DISPLAY_SERVERS - 1 ))
    [ "$last" -lt "$first" ] && last=$first
    # Every DISPLAY_SERVERS-th test from the share-th on; -R keeps the ones with windows. Their own
    # waits end a stuck test; the kill is for a hang and leaves room for a busy machine, on which
    # the person's-pace clicks alone run some three minutes.
    DISPLAY=":$number" taskset -c "$first-$last" ctest --test-dir build --output-on-failure --timeout 900 \
      -R 'Display\.' -I "$share,,$DISPLAY_SERVERS" >"$log" 2>&1 &
    pids+=($!)
  done
  watch_tests "display" "$total" "${pids[@]}" -- "${logs[@]}"
  tally "display" "${logs[@]}"
  stop_xvfbs
else
  build_failed "plain and display" "the build (see build/build.log)"
fi

echo "Tests without a display under the sanitizers (build/build-asan.log, build/test-sanitizer.log)"
if quiet_build build/build-asan.log "configuring" -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON &&
   quiet_build build/build-asan.log "building" --build build-asan -j"$JOBS"; then
  total=$(test_count --test-dir build-asan -E 'Display\.')
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$JOBS" --timeout 300 -E 'Display\.' \
    >build/test-sanitizer.log 2>&1 &
  watch_tests "sanitizer" "$total" $! -- build/test-sanitizer.log
  tally "sanitizer" build/test-sanitizer.log
else
  build_failed "sanitizer" "the build (see build/build-asan.log)"
fi

# The programs of the thread pass, by their ctest label (the program's name); building only
# them (and the game they start) keeps the pass short.
TSAN_PROGRAMS="platform_host_tests platform_win32_tests platform_audiere_tests support_tests"
TSAN_LABELS="^($(echo $TSAN_PROGRAMS | tr ' ' '|'))\$"
echo "Tests with threads under ThreadSanitizer (build/build-tsan.log, build/test-tsan*.log)"
if quiet_build build/build-tsan.log "configuring" -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_TSAN=ON &&
   quiet_build build/build-tsan.log "building" --build build-tsan -j"$JOBS" --target $TSAN_PROGRAMS; then
  export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$PWD/tools/tsan.supp"
  total=$(( $(test_count --test-dir build-tsan -L "$TSAN_LABELS" -E 'Display\.') +
            $(test_count --test-dir build-tsan -L "$TSAN_LABELS" -R 'Display\.') ))
  ctest --test-dir build-tsan --output-on-failure -j"$JOBS" --timeout 600 -L "$TSAN_LABELS" -E 'Display\.' \
    >build/test-tsan.log 2>&1 &
  pids=($!)
  logs=(build/test-tsan.log)
  # The ones with windows beside them, one at a time on a server of their own.
  start_xvfb
  if [ -n "$XVFB_NUMBER" ]; then
    DISPLAY=":$XVFB_NUMBER" ctest --test-dir build-tsan --output-on-failure --timeout 1200 -L "$TSAN_LABELS" \
      -R 'Display\.' >build/test-tsan-display.log 2>&1 &
    pids+=($!)
    logs+=(build/test-tsan-display.log)
  else
    build_failed "tsan" "Xvfb did not start"
  fi
  watch_tests "tsan" "$total" "${pids[@]}" -- "${logs[@]}"
  tally "tsan" "${logs[@]}"
  stop_xvfbs
  unset TSAN_OPTIONS
else
  build_failed "tsan" "the build (see build/build-tsan.log)"
fi

elapsed=$((SECONDS - START))
echo "Done in $((elapsed / 60))m$((elapsed % 60))s; failures are listed in $REPORT."
echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
