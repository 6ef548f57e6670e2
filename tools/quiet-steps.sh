# Shared by run-game.sh and run-tests.sh (sourced, not run): long steps keep
# their full output in a log file and show only a short progress line; Xvfb
# servers of their own for programs that need a display.

# True when progress can be redrawn in place.
interactive() { [ -t 1 ]; }

# progress LABEL PERCENT [TEXT]: "LABEL: TEXT" (TEXT defaults to the percentage),
# redrawn in place on a terminal; elsewhere (CI logs) only every quarter, so a
# log stays a few lines long.
PROGRESS_LAST=-1
progress() {
  local label=$1 pct=$2 text=${3:-$2%}
  if interactive; then
    printf '\r  %s: %s  ' "$label" "$text"
  elif [ $((pct / 25)) -gt "$PROGRESS_LAST" ]; then
    PROGRESS_LAST=$((pct / 25))
    printf '  %s: %s\n' "$label" "$text"
  fi
}

progress_end() {
  PROGRESS_LAST=-1
  if interactive; then printf '\r\033[K'; fi
}

# quiet_build LOG LABEL CMAKE-ARGS...: runs cmake with its output added to LOG
# and its percentage as progress. On failure prints the compiler's errors and the log's
# name, and returns non-zero.
quiet_build() {
  local log=$1 label=$2 line pct status errexit=0
  shift 2
  mkdir -p "$(dirname "$log")"
  # The caller's -e comes back as it was.
  [[ $- == *e* ]] && errexit=1
  set +e
  cmake "$@" 2>&1 | tee -a "$log" | while IFS= read -r line; do
    if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
      pct=${BASH_REMATCH[1]}
      progress "$label" "$pct"
    fi
  done
  status=${PIPESTATUS[0]}
  if [ "$errexit" -eq 1 ]; then set -e; fi
  progress_end
  if [ "$status" -ne 0 ]; then
    echo "  $label FAILED; the errors (all of it in $log):"
    grep -E -A3 'error|Error' "$log" | head -n 40 | sed 's/^/    /'
    return "$status"
  fi
}

# start_xvfb: a new Xvfb server on a display number it picks itself (no race
# with other servers on this machine); sets XVFB_NUMBER, empty when none
# started. The server runs in a session of its own, so Ctrl+C in the terminal
# reaches the programs on it but not the server under them; stop_xvfbs ends
# every server started. (In a script, without job control, setsid runs Xvfb
# itself, so $! is the server's pid.) An argument gives the screen
# (default 1024x768x24). -noreset: by default the server resets when its last
# client leaves, and a program connecting during the reset is refused, which
# between two tests looks like a display that is not there.
XVFB_PIDS=()
XVFB_NUMBER=
start_xvfb() {
  local numberFile tries
  numberFile=$(mktemp)
  setsid Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 3>"$numberFile" </dev/null >/dev/null 2>&1 &
  XVFB_PIDS+=($!)
  for tries in $(seq 100); do
    [ -s "$numberFile" ] && break
    sleep 0.1
  done
  XVFB_NUMBER=$(cat "$numberFile")
  rm -f "$numberFile"
}

stop_xvfbs() {
  local pid
  for pid in "${XVFB_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  XVFB_PIDS=()
}
