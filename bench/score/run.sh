#!/usr/bin/env bash
# Load test of the score server on loopback: fills the SQLite database with made-up players
# (once; the file is kept for the next run), starts quorvane-server and runs wrk with
# keep-alive against the world list, the country list and score posts, each for a bounded
# time. Prints requests/s, p99 latency and the server's peak memory.
# Usage: bench/score/run.sh [BUILD_DIR]   (default: build-server beside the repository)
# Settings: QV_BENCH_ROWS (1000000), QV_BENCH_SECONDS (10), QV_BENCH_CONNECTIONS (64),
# QV_BENCH_WRK_THREADS (4), QV_BENCH_PORT (18480), QV_BENCH_DIR (/tmp/quorvane-bench).
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/../build-server}
SERVER="$BUILD/quorvane-server"
ROWS=${QV_BENCH_ROWS:-1000000}
SECS=${QV_BENCH_SECONDS:-10}
CONNS=${QV_BENCH_CONNECTIONS:-64}
WRK_THREADS=${QV_BENCH_WRK_THREADS:-4}
PORT=${QV_BENCH_PORT:-18480}
DIR=${QV_BENCH_DIR:-/tmp/quorvane-bench}
BASE="http://127.0.0.1:$PORT"

[ -x "$SERVER" ] || { echo "bench: build quorvane-server first ($SERVER missing)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench: wrk is missing (scripts/setup.sh installs it)" >&2; exit 1; }
[ "$SECS" -le 60 ] || { echo "bench: QV_BENCH_SECONDS is capped at 60" >&2; exit 1; }

mkdir -p "$DIR"
DB="$DIR/scores.db"
have=$(sqlite3 "$DB" "SELECT count(*) FROM players WHERE id_user LIKE 'fill-%'" 2>/dev/null || echo 0)
if [ "$have" -lt "$ROWS" ]; then
  echo "bench: filling $ROWS players into $DB"
  rm -f "$DB" "$DB-wal" "$DB-shm"
  start=$SECONDS
  "$SERVER" --data-dir "$DIR" --fill "$ROWS"
  echo "bench: fill took $((SECONDS - start)) s"
fi

THREADS=$((CONNS * 2))
[ "$THREADS" -lt 64 ] && THREADS=64
"$SERVER" --listen "127.0.0.1:$PORT" --data-dir "$DIR" --threads "$THREADS" > "$DIR/server.log" 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  grep -q "score server at" "$DIR/server.log" 2>/dev/null && break
  kill -0 "$PID" 2>/dev/null || break
  sleep 0.1
done
grep -q "score server at" "$DIR/server.log" || { cat "$DIR/server.log" >&2; exit 1; }

post() {  # script body: prints the answer's body (bash's /dev/tcp, so no HTTP client is needed)
  exec 3<>"/dev/tcp/127.0.0.1/$PORT"
  printf 'POST /%s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
    "$1" "${#2}" "$2" >&3
  sed '1,/^\r$/d' <&3
  exec 3<&-
  echo
}

declare -A RPS P99 ERR
run() {  # name lua
  local out
  out=$(QV_BENCH_ROWS=$ROWS wrk -t"$WRK_THREADS" -c"$CONNS" -d"${SECS}s" --timeout 5s --latency \
        -s "$HERE/$2" "$BASE")
  echo "$out" | sed "s/^/  [$1] /"
  RPS[$1]=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  P99[$1]=$(echo "$out" | awk '$1 == "99%" {print $2}')
  ERR[$1]=$(echo "$out" | awk '/Non-2xx/ {print $NF}')
}

echo "bench: the answers wrk will see"
post GetScoreQV.php "table=useQuorvane&limit=3"
post GetScoreCountryQV.php "table=useQuorvane&limit=3&country=VN"

run world list_world.lua
run country list_country.lua
run post post.lua

RSS=$(awk '/VmHWM/ {print $2, $3}' "/proc/$PID/status")
echo
echo "bench: $ROWS players, $CONNS keep-alive connections, ${SECS}s per run"
for k in world country post; do
  printf '  %-8s %10s req/s   p99 %-9s non-2xx %s\n' "$k" "${RPS[$k]}" "${P99[$k]}" "${ERR[$k]:-0}"
done
echo "  server peak RSS: $RSS"
