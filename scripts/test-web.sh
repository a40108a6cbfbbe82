#!/usr/bin/env bash
# The web build's checks: builds the page, compares headless runs under node with the
# desktop build's for three seeds, and drives the page in headless Chromium (menu, a
# run started by a tap, a reload that keeps the saved coins and best score).
# Usage: scripts/test-web.sh NATIVE_QUORVANE
set -euo pipefail
cd "$(dirname "$0")/.."
NATIVE=$(realpath "${1:?usage: test-web.sh NATIVE_QUORVANE}")
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
start=$(date +%s)
cmake --preset web >/dev/null
cmake --build --preset web
PAGE=build-web/web
WORK=$(mktemp -d)
SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
passed=0
failed=0
check() {  # check NAME COMMAND...
  local name=$1
  shift
  if "$@"; then
    echo "web: $name passed"
    passed=$((passed + 1))
  else
    echo "web: $name FAILED"
    failed=$((failed + 1))
  fi
}

# The fields that a run decides; timings and memory differ by nature.
game_fields() {
  python3 -c 'import json,sys
d = json.loads(sys.stdin.read().strip().splitlines()[-1])
for k in ("frames","game_seconds","scene","loading_frames","runs","best_score","total_coin",
          "coins_collected","crashes","reborns","bonus_roads","mean_run_seconds","runs_under_5s"):
    print(k, d.get(k))'
}
same_run() {  # same_run SEED SECONDS
  local seed=$1 secs=$2 a b
  # Only the run matters here: the sanitized build's leak report at exit would not.
  a=$(ASAN_OPTIONS=detect_leaks=0 timeout 300 "$NATIVE" --headless --bot --seed "$seed" --seconds "$secs" --summary \
        --server http://127.0.0.1:9/ --data-dir "$WORK/native-$seed" | game_fields)
  # Run in the page's folder, where the packed files are; the data folder is the wasm's own.
  b=$(cd "$PAGE" && timeout 300 node --no-experimental-fetch quorvane.js --headless --bot \
        --seed "$seed" --seconds "$secs" --summary --data-dir "/tmp/qv-web-$seed" | game_fields)
  if [ "$a" != "$b" ]; then
    diff <(echo "$a") <(echo "$b") || true
    return 1
  fi
}
for seed in 1 2 9; do
  check "summary seed $seed matches the desktop build" same_run "$seed" 150
done

# The page in Chromium.
(cd tests/web && npm install --no-audit --no-fund --silent >/dev/null)
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
QV_WEB_DIR=$PAGE bash scripts/serve-web.sh "$PORT" >"$WORK/serve.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
  curl -fs "http://127.0.0.1:$PORT/index.html" >/dev/null 2>&1 && break
  sleep 0.2
done
SHOTS=${QV_WEB_SHOTS:-$WORK/shots}
check "page: menu, a tapped run with its HUD, reload keeps progress" \
  node tests/web/check-page.mjs "http://127.0.0.1:$PORT/" "$SHOTS"
echo "web: took $(( $(date +%s) - start )) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
