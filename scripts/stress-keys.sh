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
# switch) instead, under kwin_x11 and mutter; with --switch the rows typed
# after a layout switch (full-width text by a remapped key code at 12 ms a key;
# a key code given another symbol between keys, right after the switch and 2 s
# after it, and with no switch), under openbox and mutter, each row N times,
# and beside each the same keys typed into a bare Qt line edit on the same
# display and load (rows "bare Qt: ..."): what Qt alone makes of them, to read
# the program's figures against.
# With --flows it types every flow of tst_typeahead and tst_typeaheadmain
# instead, N times over (default 1): as ctest does (queued and at 12 ms a key),
# then at 40 and at 150 ms a key, under openbox, mutter, xfwm4 and kwin_x11,
# each manager on a server of its own and all at once, with one busy loop per
# core beside them.
# Usage: scripts/stress-keys.sh [--map|--switch|--flows] [N]  (BUILD_DIR as for
# scripts/build.sh; QVX_BUSY_LOOPS sets how many busy loops run beside,
# default one per core).
# The tests' whole output is kept in $BUILD_DIR/stress-keys-<manager>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
# The built test program of a name, or the script ends.
built() {
  local found
  found=$(find "$build" -name "$1" -type f -perm -u+x | head -n 1)
  if [ -z "$found" ]; then
    echo "no $1 in $build: build it first" >&2
    exit 2
  fi
  echo "$found"
}
# Prints how many rows of the tests' logs came out wrong of how many, and
# exits 1 when any did. A row counts under the manager and pace of the last
# "stress-keys: <manager>, pace <pace>" line before it, where the log has
# them, else under its own name without its run.
tally() {
  awk '
    /^stress-keys: / { where = $2 " " $4; next }
    /^(PASS|FAIL!|SKIP) *: tst_TypeAhead[A-Za-z]*::[A-Za-z]+\([^)]/ {
      row = where
      if (row == "") {
        row = $0
        sub(/^[^(]*\(/, "", row)
        sub(/(, run [0-9]+)?\).*$/, "", row)
      }
      if ($1 == "SKIP") { skipped[row]++; next }
      total[row]++
      if ($1 == "FAIL!") { wrong[row]++; if (where != "") print "wrong: " where ": " $0 }
    }
    END {
      all = 0; bad = 0
      for (row in total) {
        printf "%-50s %3d/%d wrong\n", row, wrong[row] + 0, total[row]
        all += total[row]; bad += wrong[row]
      }
      for (row in skipped) printf "%-50s skipped (%d)\n", row, skipped[row]
      printf "all rows: %d/%d wrong\n", bad, all
      exit bad > 0
    }' "$@"
}
if [ "${1:-}" = --flows ]; then
  runs=${2:-1}
  editors=$(built tst_typeahead)
  main=$(built tst_typeaheadmain)
  suites=("$editors" "$main")
  managers="openbox mutter xfwm4 kwin_x11"
  echo "typing every flow $runs times at each pace under $managers ($(date -u +%H:%M:%S))"
  loops=()
  trap 'kill "${loops[@]}" 2>/dev/null || true' EXIT
  for _ in $(seq "${QVX_BUSY_LOOPS:-$(nproc)}"); do
    (while :; do :; done) &
    loops+=($!)
  done
  logs=()
  typists=()
  for manager in $managers; do
    log="$build/stress-keys-$manager.log"
    logs+=("$log")
    (for _ in $(seq "$runs"); do
       for pace in queued 40 150; do
         for suite in "${suites[@]}"; do
           echo "stress-keys: $manager, pace $pace"
           if [ "$pace" = queued ]; then
             QVX_WINDOW_MANAGER=$manager LC_ALL=C.UTF-8 "$suite" || true
           else
             QVX_KEYPACE_MS=$pace QVX_WINDOW_MANAGER=$manager LC_ALL=C.UTF-8 "$suite" || true
           fi
         done
       done
     done) >"$log" 2>&1 &
    typists+=($!)
  done
  wait "${typists[@]}" || true
  echo "done ($(date -u +%H:%M:%S))"
  # Each row is named by its manager and pace ("queued" stands for the rows
  # as ctest types them, queued and at 12 ms).
  tally "${logs[@]}"
  exit
fi
function=flowsThroughWindowChanges
managers="mutter xfwm4 openbox"
if [ "${1:-}" = --map ]; then
  function=keysOfAChangedKeyboardMap
  managers="kwin_x11 mutter"
  shift
elif [ "${1:-}" = --switch ]; then
  function="keysAfterALayoutSwitch keysWithNoSwitch bareQtAfterALayoutSwitch"
  managers="openbox mutter"
  shift
fi
runs=${1:-100}
test=$(built tst_typeaheadwm)
# A function typed N times takes longer than Qt Test's watch over one
# function's time allows.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-86400000}
echo "typing each flow of $function $runs times under $managers ($(date -u +%H:%M:%S))"
logs=()
for manager in $managers; do
  log="$build/stress-keys-$manager.log"
  logs+=("$log")
  if [ "$function" != keysOfAChangedKeyboardMap ]; then
    # shellcheck disable=SC2086 # --switch names two functions
    QVX_KEYS_MANAGERS=$manager QVX_KEYS_RUNS=$runs QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$test" $function >"$log" 2>&1 &
  else
    # The keyboard-map rows are typed once a run: the whole function, N times.
    (for _ in $(seq "$runs"); do
       QVX_KEYS_MANAGERS=$manager QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 "$test" "$function" || true
     done) >"$log" 2>&1 &
  fi
done
wait || true
echo "done ($(date -u +%H:%M:%S))"
tally "${logs[@]}"
