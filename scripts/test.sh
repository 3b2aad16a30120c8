#!/usr/bin/env bash
# Installs what is needed, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh
build=${BUILD_DIR:-build}

# The sanitizer build compiles while the tests below run: most of their time
# goes on waiting for typed keys, window managers, printers and other
# programs, and at idle priority the compiler takes only the time they leave
# (it yields the processor to them at once).
idle=(nice -n 19)
chrt --idle 0 true 2>/dev/null && idle=(chrt --idle 0)
ionice -c 3 true 2>/dev/null && idle+=(ionice -c 3)
sanitize_log=$(mktemp /tmp/qvx-sanitize-build-XXXXXX)
setsid "${idle[@]}" scripts/test-sanitize.sh --build >"$sanitize_log" 2>&1 &
sanitize_build=$!
trap 'kill -- -$sanitize_build 2>/dev/null || true' EXIT

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# The Debian package made from that build, and the program it installs.
scripts/test-package.sh

# The same suite again under the sanitizers, less the tests that only wait.
if ! wait "$sanitize_build"; then
  cat "$sanitize_log"
  echo "the sanitizer build failed" >&2
  exit 1
fi
trap - EXIT
rm -f "$sanitize_log"
scripts/test-sanitize.sh --run
