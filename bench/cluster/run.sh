#!/usr/bin/env bash
# Load test of the whole layout of scripts/cluster.sh on this machine: fills PostgreSQL with
# made-up players, then runs wrk through nginx (the one public address) against the world
# list, the world board page and score posts, each for a bounded time. Prints requests/s,
# p99 latency, the rows that landed, and each process's memory.
# Usage: bench/cluster/run.sh [BUILD_DIR]   (default: build-rel; a Release build)
# Settings: QV_BENCH_ROWS (200000), QV_BENCH_SECONDS (10, at most 60),
# QV_BENCH_CONNECTIONS (256), QV_BENCH_WRK_THREADS (4).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-rel}
ROWS=${QV_BENCH_ROWS:-200000}
SECS=${QV_BENCH_SECONDS:-10}
CONNS=${QV_BENCH_CONNECTIONS:-256}
WRK_THREADS=${QV_BENCH_WRK_THREADS:-4}
[ "$SECS" -le 60 ] || { echo "bench: QV_BENCH_SECONDS is capped at 60" >&2; exit 1; }
command -v wrk >/dev/null || { echo "bench: wrk is missing" >&2; exit 1; }
export QV_SERVER="$BUILD/quorvane-server"
export QV_CLUSTER_DIR=${QV_CLUSTER_DIR:-/tmp/quorvane-cluster-bench}
# Every load client is 127.0.0.1, so the per-address limits are off for this run.
export QV_CLUSTER_SCORE_ARGS="--address-limits 0,0 --threads 256"
ulimit -n "$(ulimit -Hn)"
trap '"$ROOT/scripts/cluster.sh" down >/dev/null 2>&1 || true' EXIT
"$ROOT/scripts/cluster.sh" up >/dev/null
. "$QV_CLUSTER_DIR/cluster.env"
PW=$(cat "$QV_CLUSTER_DIR/pg-password")
sql() { PGPASSWORD=$PW psql -h 127.0.0.1 -p "$QV_CLUSTER_PG_PORT" -U qv -d quorvane -Atq -c "$1"; }

echo "bench: filling $ROWS players"
PGPASSWORD=$PW "$QV_SERVER" --db "$QV_CLUSTER_PG_URL" --fill "$ROWS" >/dev/null

rss() {
  local name
  for name in score1 score2 rooms1 rooms2 redis nginx; do
    printf '%s %s MB  ' "$name" "$(( $(awk '/VmHWM/ {print $2}' "/proc/$(cat "$QV_CLUSTER_DIR/pids/$name.pid")/status") / 1024 ))"
  done
  echo
}
run() {  # label script path
  echo "== $1 (wrk -t$WRK_THREADS -c$CONNS -d${SECS}s)"
  wrk -t"$WRK_THREADS" -c"$CONNS" -d"${SECS}s" --latency -s "$2" "$QV_CLUSTER_HTTP" \
    | grep -E "Requests/sec|  99%|Non-2xx|Socket errors"
}
run "world list through nginx" "$ROOT/bench/score/list_world.lua"
cat > "$QV_CLUSTER_DIR/page.lua" <<'LUA'
wrk.method = "GET"
wrk.path = "/boards/world?page=4"
LUA
run "world board page through nginx (cached 5 s)" "$QV_CLUSTER_DIR/page.lua"
before=$(sql "SELECT count(*) FROM players")
QV_BENCH_ROWS=$ROWS run "durable score posts through nginx, two score servers" "$ROOT/bench/score/post.lua"
after=$(sql "SELECT count(*) FROM players")
echo "rows: $before before the posts, $after after"
rss
