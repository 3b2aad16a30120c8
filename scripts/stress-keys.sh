#!/usr/bin/env bash
# Types the whole new slip and the slip grid flow of tst_typeaheadwm N times
# each (default 100) at 150 ms a key under mutter, xfwm4 and openbox, every core
# kept busy, and prints how many came out wrong of how many, by flow and
# window manager; exits 1 when any did. Each manager types on an X server of
# its own, all at once (each test keeps every core busy beside it). Build the
# test first:
#   BUILD_TARGETS=tst_typeaheadwm scripts/build.sh
# With --map it types the rows whose keys come through a keyboard map that
# changes as they are typed (full-width text by remapped key codes, a layout
# switch) instead, under kwin_x11 and mutter.
# Usage: scripts/stress-keys.sh [--map] [N]  (BUILD_DIR as for scripts/build.sh;
# QVX_BUSY_LOOPS sets how many busy loops run beside, default one per core).
# The tests' whole output is kept in $BUILD_DIR/stress-keys-<manager>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
function=flowsThroughWindowChanges
managers="mutter xfwm4 openbox"
if [ "${1:-}" = --map ]; then
  function=keysOfAChangedKeyboardMap
  managers="kwin_x11 mutter"
  shift
fi
runs=${1:-100}
build=${BUILD_DIR:-build}
test=$(find "$build" -name tst_typeaheadwm -type f -perm -u+x | head -n 1)
if [ -z "$test" ]; then
  echo "no tst_typeaheadwm in $build: build it first" >&2
  exit 2
fi
echo "typing each flow of $function $runs times under $managers ($(date -u +%H:%M:%S))"
logs=()
for manager in $managers; do
  log="$build/stress-keys-$manager.log"
  logs+=("$log")
  if [ "$function" = flowsThroughWindowChanges ]; then
    QVX_KEYS_MANAGERS=$manager QVX_KEYS_RUNS=$runs QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$test" "$function" >"$log" 2>&1 &
  else
    # The keyboard-map rows are typed once a run: the whole function, N times.
    (for _ in $(seq "$runs"); do
       QVX_KEYS_MANAGERS=$manager QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$test" "$function" || true
     done) >"$log" 2>&1 &
  fi
done
wait || true
echo "done ($(date -u +%H:%M:%S))"
awk '
  /^(PASS|FAIL!|SKIP) *: tst_TypeAheadWm::[A-Za-z]+\([^)]/ {
    row = $0
    sub(/^[^(]*\(/, "", row)
    sub(/(, run [0-9]+)?\).*$/, "", row)
    if ($1 == "SKIP") { skipped[row]++; next }
    total[row]++
    if ($1 == "FAIL!") wrong[row]++
  }
  END {
    all = 0; bad = 0
    for (row in total) {
      printf "%-50s %3d/%d wrong\n", row, wrong[row] + 0, total[row]
      all += total[row]; bad += wrong[row]
    }
    for (row in skipped) printf "%-50s skipped (%d)\n", row, skipped[row]
    printf "all flows: %d/%d wrong\n", bad, all
    exit bad > 0
  }' "${logs[@]}"
