#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD=${QV_TEST_BUILD:-build-test}
# Unity batches of 16 files halve the compile on small machines.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_BUILD_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# The score server's PostgreSQL tests run against a local server started here.
if [ -x scripts/start-postgres.sh ]; then
  if url=$(bash scripts/start-postgres.sh); then
    export QV_PG_URL="$url"
  else
    echo "test: PostgreSQL could not be started; its tests will be skipped"
  fi
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Window tests need a display; Xvfb gives them one.
cd "$BUILD"
run_tests() { xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 "$@"; }
native_tests() {
  if run_tests -j"$(nproc)" --output-log ctest-all.log; then return 0; fi
  # LeakSanitizer's stop-the-world tracer now and then crashes at a process's exit on a busy
  # machine, after the test itself passed. Only then are the failed tests given one more run.
  if grep -q "LeakSanitizer has encountered a fatal error" ctest-all.log; then
    echo "test: LeakSanitizer's tracer crashed at an exit; running the failed tests once more"
    run_tests --rerun-failed
  else
    return 1
  fi
}
native_tests
cd ..
# The page: its build, runs compared with the desktop's, and Chromium driving it.
if [ "${QV_SKIP_WEB:-0}" != 1 ]; then
  bash scripts/test-web.sh "$BUILD/quorvane"
fi
