#!/usr/bin/env bash
# Load test of the score server on loopback: fills the SQLite database with made-up players
# (once; the file is kept for the next run), starts quorvane-server and runs wrk with
# keep-alive against the world list, the country list and score posts, each for a bounded
# time; then the same list bytes served by nginx as a static file, lists while posts run,
# and lists while hostile clients (slow, idle, chunked, compressed; attack.py) hold the
# server. Prints requests/s, p99 latency, the server's memory and the size of its log.
# Usage: bench/score/run.sh [BUILD_DIR]   (default: build-server beside the repository)
# Settings: QV_BENCH_ROWS (1000000), QV_BENCH_SECONDS (10), QV_BENCH_CONNECTIONS (64),
# QV_BENCH_WRK_THREADS (4), QV_BENCH_PORT (18480), QV_BENCH_DIR (/tmp/quorvane-bench),
# QV_BENCH_SLOW (2000), QV_BENCH_IDLE (5000), QV_BENCH_POST_SECONDS (QV_BENCH_SECONDS; up to
# 300, for the log-size run).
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
POST_SECS=${QV_BENCH_POST_SECONDS:-$SECS}
[ "$POST_SECS" -le 300 ] || { echo "bench: QV_BENCH_POST_SECONDS is capped at 300" >&2; exit 1; }
SLOW=${QV_BENCH_SLOW:-2000}
IDLE=${QV_BENCH_IDLE:-5000}
NGINX_PORT=$((PORT + 1))
command -v nginx >/dev/null || command -v /usr/sbin/nginx >/dev/null ||
  { echo "bench: nginx is missing (scripts/setup.sh installs it)" >&2; exit 1; }
NGINX=$(command -v nginx || echo /usr/sbin/nginx)
ulimit -n "$(ulimit -Hn)"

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

# The servers and the load get cores of their own where there are enough (eight or more):
# wrk and the hostile clients on one half, quorvane-server and nginx on the other, so the load
# generator's CPU is not counted against the server it measures.
read -r SERVER_CPUS LOAD_CPUS < <(python3 -c 'import os
c = sorted(os.sched_getaffinity(0)); h = len(c) // 2
print(",".join(map(str, c[:h])), ",".join(map(str, c[h:]))) if len(c) >= 8 else print("- -")')
# Only ever run in a subshell (a background job or $(...)): exec keeps $! the program's PID.
on_server() { if [ "$SERVER_CPUS" = - ]; then exec "$@"; else exec taskset -c "$SERVER_CPUS" "$@"; fi; }
on_load() { if [ "$LOAD_CPUS" = - ]; then exec "$@"; else exec taskset -c "$LOAD_CPUS" "$@"; fi; }

THREADS=$((CONNS * 2))
[ "$THREADS" -lt 64 ] && THREADS=64
# Every load client comes from 127.0.0.1, so the per-address post limits are off here; the
# room server stays off, so only the score server is measured.
on_server "$SERVER" --listen "127.0.0.1:$PORT" --data-dir "$DIR" --threads "$THREADS" --trust-clients \
  --address-limits 0,0 --rooms none > "$DIR/server.log" 2>&1 &
PID=$!
NGINX_PID=""
ATTACK_PIDS=()
stop_all() {
  for p in "${ATTACK_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  kill "$PID" 2>/dev/null
  wait 2>/dev/null || true
}
trap stop_all EXIT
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
run() {  # name lua [connections] [seconds] [base]
  local out
  out=$(QV_BENCH_ROWS=$ROWS on_load wrk -t"$WRK_THREADS" -c"${3:-$CONNS}" -d"${4:-$SECS}s" --timeout 5s \
        --latency ${2:+-s "$HERE/$2"} "${5:-$BASE}")
  echo "$out" | sed "s/^/  [$1] /"
  RPS[$1]=$(echo "$out" | awk '/Requests\/sec/ {print $2}')
  P99[$1]=$(echo "$out" | awk '$1 == "99%" {print $2}')
  ERR[$1]=$(echo "$out" | awk '/Non-2xx/ {print $NF}')
}
rss() { awk '/VmRSS/ {print $2, $3}' "/proc/$PID/status"; }

# nginx serves the world list's bytes as a plain file, with as many workers as our server
# has I/O threads, set up at its quickest for a small static file: no access log, the file's
# descriptor and size cached, no sendfile (for a few hundred bytes one write beats it; we
# measured both); started here on loopback and stopped by its PID.
start_nginx() {
  local root="$DIR/nginx"
  mkdir -p "$root/www" "$root/temp"
  chmod 755 "$DIR" "$root" "$root/www"
  post GetScoreQV.php "table=useQuorvane&limit=30" | head -c -1 > "$root/www/list.txt"
  chmod 644 "$root/www/list.txt"
  cat > "$root/nginx.conf" <<CONF
worker_processes $(( $(nproc) < 4 ? $(nproc) : 4 ));
pid $root/nginx.pid;
error_log $root/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile off;
  tcp_nodelay on;
  open_file_cache max=16 inactive=60s;
  open_file_cache_valid 60s;
  etag off;
  keepalive_requests 100000000;
  client_body_temp_path $root/temp;
  proxy_temp_path $root/temp;
  fastcgi_temp_path $root/temp;
  uwsgi_temp_path $root/temp;
  scgi_temp_path $root/temp;
  default_type text/plain;
  server { listen 127.0.0.1:$NGINX_PORT; root $root/www; }
}
CONF
  on_server "$NGINX" -e "$root/error.log" -p "$root" -c "$root/nginx.conf" -g 'daemon off;' &
  NGINX_PID=$!
  for _ in $(seq 1 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$NGINX_PORT") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "bench: nginx did not start" >&2
  cat "$root/error.log" >&2
  return 1
}

attack() {  # kind count seconds
  on_load python3 "$HERE/attack.py" "$PORT" "$1" "$2" "$3" > "$DIR/attack-$1.log" 2>&1 &
  ATTACK_PIDS+=($!)
}

echo "bench: the answers wrk will see"
post GetScoreQV.php "table=useQuorvane&limit=3"
post GetScoreCountryQV.php "table=useQuorvane&limit=3&country=VN"

run world list_world.lua
run country list_country.lua
run post post.lua "$CONNS" "$POST_SECS"
WAL=$(stat -c %s "$DIR/scores.db-wal" 2>/dev/null || echo 0)

start_nginx
run nginx "" "$CONNS" "$SECS" "http://127.0.0.1:$NGINX_PORT/list.txt"
run world2 list_world.lua

# Lists while posts run alongside on a few connections of their own.
QV_BENCH_ROWS=$ROWS on_load wrk -t2 -c16 -d"$((SECS + 2))s" --timeout 5s -s "$HERE/post.lua" "$BASE" \
  > "$DIR/post-beside.log" 2>&1 &
BESIDE=$!
sleep 1
run mixed list_world.lua
wait "$BESIDE" || true
RPS[beside]=$(awk '/Requests\/sec/ {print $2}' "$DIR/post-beside.log")
P99[beside]="-"

# Hostile clients, each from loopback addresses of its own, while one polite client lists.
ATTACK_SECS=$((SECS + 15))
attack slow "$SLOW" "$ATTACK_SECS"
attack idle "$IDLE" "$ATTACK_SECS"
sleep 10
run hostile list_world.lua 4
RSS_HOSTILE=$(rss)
for p in "${ATTACK_PIDS[@]}"; do wait "$p" || true; done
ATTACK_PIDS=()
attack chunked 50 "$((SECS + 5))"
attack gzip 20 "$((SECS + 5))"
sleep 3
run bodies list_world.lua 4
RSS_BODIES=$(rss)
for p in "${ATTACK_PIDS[@]}"; do wait "$p" || true; done
ATTACK_PIDS=()
cat "$DIR"/attack-*.log | sed 's/^/  /'

RSS=$(awk '/VmHWM/ {print $2, $3}' "/proc/$PID/status")
echo
echo "bench: $ROWS players, $CONNS keep-alive connections, ${SECS}s per run"
for k in world country post nginx world2 mixed beside hostile bodies; do
  printf '  %-8s %10s req/s   p99 %-9s non-2xx %s\n' "$k" "${RPS[$k]}" "${P99[$k]}" "${ERR[$k]:-0}"
done
awk -v a="${RPS[world2]}" -v b="${RPS[nginx]}" 'BEGIN { if (b > 0) printf "  lists / nginx static: %.2f\n", a / b }'
echo "  (mixed: lists with posts beside; beside: those posts; hostile: $SLOW slow + $IDLE idle"
echo "   clients held open; bodies: 50 endless chunked + 20 gzip posters)"
echo "  server RSS with hostile clients: $RSS_HOSTILE; with hostile bodies: $RSS_BODIES"
echo "  server peak RSS: $RSS"
echo "  WAL after ${POST_SECS}s of posts: $((WAL / 1024 / 1024)) MiB"
