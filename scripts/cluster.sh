#!/usr/bin/env bash
# The many-player layout on this machine, on loopback ports:
#   PostgreSQL and Redis (each in a directory of its own), two score servers on the one
#   database, two room servers sharing the Redis lobby, nginx in front of the HTTP side.
# usage: scripts/cluster.sh up|down|status
# Settings: QV_CLUSTER_DIR (default /tmp/quorvane-cluster), QV_SERVER (quorvane-server to run,
# default build/quorvane-server), QV_CLUSTER_SCORE_ARGS (more options for the score servers,
# e.g. "--address-limits 0,0" for load tests from one host). `up` writes DIR/cluster.env with every address; each
# process's PID is in DIR/pids/, and `down` stops each by that PID. Needs root for PostgreSQL.
set -euo pipefail

DIR=${QV_CLUSTER_DIR:-/tmp/quorvane-cluster}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SERVER=${QV_SERVER:-$ROOT/build/quorvane-server}
PIDS="$DIR/pids"
ENVFILE="$DIR/cluster.env"

log() { echo "cluster: $*" >&2; }
die() { log "$*"; exit 1; }

# A free loopback TCP port (and, for the room servers, the same number free for UDP).
free_port() {
  python3 - "$@" <<'EOF'
import socket, sys
while True:
    t = socket.socket(); t.bind(("127.0.0.1", 0)); port = t.getsockname()[1]
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        u.bind(("127.0.0.1", port))
    except OSError:
        t.close(); continue
    u.close(); t.close(); print(port); break
EOF
}

pid_alive() { [ -s "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

# wait_for FILE PATTERN SECONDS: until the log shows PATTERN.
wait_for() {
  local i
  for i in $(seq 1 $(( $3 * 10 ))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1; }

start_postgres() {
  local bin port pw
  bin=$(pg_bin)
  [ -n "$bin" ] && [ -x "$bin/pg_ctl" ] || die "PostgreSQL is not installed (scripts/setup.sh installs it)"
  [ "$(id -u)" -eq 0 ] || die "run as root: PostgreSQL runs as the postgres user"
  port=$(free_port)
  install -d -o postgres -g postgres -m 700 "$DIR/pg"
  (umask 077; od -An -N16 -tx1 /dev/urandom | tr -d ' \n' > "$DIR/pg-password")
  pw=$(cat "$DIR/pg-password")
  runuser -u postgres -- "$bin/initdb" -D "$DIR/pg" -U postgres -E UTF8 --no-locale \
    --auth-local=peer --auth-host=scram-sha-256 >"$DIR/logs/initdb.log" 2>&1 \
    || die "initdb failed: $(tail -3 "$DIR/logs/initdb.log")"
  runuser -u postgres -- "$bin/pg_ctl" -D "$DIR/pg" -l "$DIR/pg/server.log" -w -t 60 \
    -o "-p $port -k $DIR/pg -c listen_addresses=127.0.0.1 -c max_connections=300 -c synchronous_commit=on" \
    start >"$DIR/logs/pg_ctl.log" 2>&1 || die "PostgreSQL did not start: $(tail -3 "$DIR/pg/server.log")"
  head -n 1 "$DIR/pg/postmaster.pid" > "$PIDS/postgres.pid"
  runuser -u postgres -- psql -h "$DIR/pg" -p "$port" -q -v ON_ERROR_STOP=1 -d postgres \
    -v pw="$pw" >/dev/null <<'SQL'
CREATE ROLE qv LOGIN PASSWORD :'pw';
CREATE DATABASE quorvane OWNER qv;
SQL
  echo "QV_CLUSTER_PG_PORT=$port" >> "$ENVFILE"
  echo "QV_CLUSTER_PG_URL=postgresql://qv@127.0.0.1:$port/quorvane" >> "$ENVFILE"
  log "PostgreSQL on 127.0.0.1:$port"
}

start_redis() {
  command -v redis-server >/dev/null || die "redis-server is not installed"
  local port
  port=$(free_port)
  mkdir -p "$DIR/redis"
  redis-server --bind 127.0.0.1 --port "$port" --dir "$DIR/redis" --save "" --appendonly no \
    --daemonize no >"$DIR/logs/redis.log" 2>&1 &
  echo $! > "$PIDS/redis.pid"
  wait_for "$DIR/logs/redis.log" "Ready to accept connections" 10 || die "Redis did not start"
  echo "QV_CLUSTER_REDIS=redis://127.0.0.1:$port" >> "$ENVFILE"
  log "Redis on 127.0.0.1:$port"
}

# start_score N: a score server on the shared database, rooms off.
start_score() {
  local port
  port=$(free_port)
  PGPASSWORD=$(cat "$DIR/pg-password") QV_DB_URL=$QV_CLUSTER_PG_URL \
    "$SERVER" --listen "127.0.0.1:$port" --rooms none --data-dir "$DIR/score$1" \
    --trusted-proxy 127.0.0.1 ${QV_CLUSTER_SCORE_ARGS:-} >"$DIR/logs/score$1.log" 2>&1 &
  echo $! > "$PIDS/score$1.pid"
  wait_for "$DIR/logs/score$1.log" "score server at" 20 \
    || die "score server $1 did not start: $(tail -3 "$DIR/logs/score$1.log")"
  echo "QV_CLUSTER_SCORE$1=127.0.0.1:$port" >> "$ENVFILE"
  log "score server $1 on 127.0.0.1:$port"
}

# start_rooms N: a room server on the shared lobby; its metrics on the same port over TCP.
start_rooms() {
  local port
  port=$(free_port)
  "$SERVER" --listen none --rooms "127.0.0.1:$port" --presence "$QV_CLUSTER_REDIS" \
    --rooms-http "127.0.0.1:$port" >"$DIR/logs/rooms$1.log" 2>&1 &
  echo $! > "$PIDS/rooms$1.pid"
  wait_for "$DIR/logs/rooms$1.log" "room metrics at" 20 \
    || die "room server $1 did not start: $(tail -3 "$DIR/logs/rooms$1.log")"
  echo "QV_CLUSTER_ROOMS$1=127.0.0.1:$port" >> "$ENVFILE"
  log "room server $1 on udp 127.0.0.1:$port"
}

start_nginx() {
  command -v nginx >/dev/null || die "nginx is not installed"
  local port
  port=$(free_port)
  mkdir -p "$DIR/nginx/logs" "$DIR/nginx/temp" "$DIR/nginx/cache"
  chown -R nobody "$DIR/nginx/temp" "$DIR/nginx/cache" 2>/dev/null || true
  # The same limits as deploy/nginx/quorvane.conf, with this cluster's ports.
  cat > "$DIR/nginx/nginx.conf" <<EOF
worker_processes 4;
daemon off;
pid $DIR/nginx/nginx.pid;
error_log $DIR/nginx/logs/error.log warn;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $DIR/nginx/temp/body;
    proxy_temp_path $DIR/nginx/temp/proxy;
    fastcgi_temp_path $DIR/nginx/temp/fastcgi;
    uwsgi_temp_path $DIR/nginx/temp/uwsgi;
    scgi_temp_path $DIR/nginx/temp/scgi;
    upstream quorvane_score {
        server $QV_CLUSTER_SCORE1 max_fails=3 fail_timeout=5s;
        server $QV_CLUSTER_SCORE2 max_fails=3 fail_timeout=5s;
        keepalive 256;
        # Below the server's own 5 s idle timeout, so nginx never reuses a connection the
        # server is closing: a post sent on one is not retried and would come back 502.
        keepalive_timeout 4s;
    }
    limit_conn_zone \$binary_remote_addr zone=qv_conn:10m;
    proxy_cache_path $DIR/nginx/cache levels=1:2 keys_zone=qv_pages:10m max_size=64m inactive=60s use_temp_path=off;
    server {
        listen 127.0.0.1:$port;
        client_header_buffer_size 1k;
        large_client_header_buffers 8 8k;
        client_max_body_size 8k;
        client_header_timeout 5s;
        client_body_timeout 5s;
        keepalive_timeout 5s;
        keepalive_requests 100000;
        limit_conn qv_conn 1000;
        proxy_http_version 1.1;
        proxy_set_header Connection "";
        proxy_set_header X-Real-IP \$remote_addr;
        proxy_set_header X-Request-Id \$request_id;
        proxy_connect_timeout 1s;
        proxy_read_timeout 10s;
        proxy_next_upstream error timeout;
        proxy_next_upstream_tries 2;
        location ~ ^/(boards|players)(/|\$) {
            proxy_cache qv_pages;
            proxy_cache_lock on;
            proxy_cache_use_stale updating error timeout;
            proxy_pass http://quorvane_score;
        }
        location = /graph/dialog/login {
            client_max_body_size 256k;
            client_body_timeout 10s;
            proxy_pass http://quorvane_score;
        }
        location /videos {
            client_max_body_size 64m;
            client_body_timeout 30s;
            send_timeout 30s;
            proxy_request_buffering on;
            proxy_buffering on;
            proxy_max_temp_file_size 128m;
            proxy_next_upstream off;
            proxy_read_timeout 60s;
            proxy_send_timeout 60s;
            proxy_pass http://quorvane_score;
        }
        location ~ ^/(metrics|healthz)\$ { return 404; }
        location / { proxy_pass http://quorvane_score; }
    }
}
EOF
  nginx -t -c "$DIR/nginx/nginx.conf" -p "$DIR/nginx" >"$DIR/logs/nginx-test.log" 2>&1 \
    || die "nginx refused its configuration: $(tail -3 "$DIR/logs/nginx-test.log")"
  nginx -c "$DIR/nginx/nginx.conf" -p "$DIR/nginx" >"$DIR/logs/nginx.log" 2>&1 &
  echo $! > "$PIDS/nginx.pid"
  local i
  for i in $(seq 1 50); do
    curl -fsS -o /dev/null "http://127.0.0.1:$port/boards/world" 2>/dev/null && break
    sleep 0.1
  done
  pid_alive "$PIDS/nginx.pid" || die "nginx did not start: $(tail -3 "$DIR/nginx/logs/error.log" 2>/dev/null)"
  echo "QV_CLUSTER_HTTP=http://127.0.0.1:$port/" >> "$ENVFILE"
  log "nginx on 127.0.0.1:$port"
}

stop_pid() {  # name
  local f="$PIDS/$1.pid" pid i
  [ -s "$f" ] || return 0
  pid=$(cat "$f")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$f"
}

up() {
  if [ -f "$ENVFILE" ] && pid_alive "$PIDS/nginx.pid"; then die "already up (scripts/cluster.sh down first)"; fi
  [ -x "$SERVER" ] || die "no server at $SERVER (build it, or set QV_SERVER)"
  rm -rf "$DIR"
  mkdir -p "$DIR/logs" "$PIDS"
  chmod 711 "$DIR"
  : > "$ENVFILE"
  trap 'rc=$?; if [ $rc -ne 0 ]; then log "starting failed; stopping what started"; down; fi' EXIT
  start_postgres
  start_redis
  . "$ENVFILE"
  start_score 1
  start_score 2
  start_rooms 1
  start_rooms 2
  . "$ENVFILE"
  start_nginx
  trap - EXIT
  cat "$ENVFILE"
}

down() {
  local name
  for name in nginx rooms1 rooms2 score1 score2 redis; do stop_pid "$name"; done
  if [ -s "$PIDS/postgres.pid" ]; then
    # pg_ctl stops the postmaster by the PID in its own pid file, the one recorded here.
    runuser -u postgres -- "$(pg_bin)/pg_ctl" -D "$DIR/pg" -m fast -w stop >/dev/null 2>&1 \
      || stop_pid postgres
    rm -f "$PIDS/postgres.pid"
  fi
  rm -f "$ENVFILE"
  log "down"
}

status() {
  [ -f "$ENVFILE" ] || { echo "down"; return 3; }
  . "$ENVFILE"
  local name bad=0 health
  for name in postgres redis score1 score2 rooms1 rooms2 nginx; do
    if pid_alive "$PIDS/$name.pid"; then
      health=""
      case $name in
        rooms1) health=$(curl -s -m 2 "http://$QV_CLUSTER_ROOMS1/healthz" || true) ;;
        rooms2) health=$(curl -s -m 2 "http://$QV_CLUSTER_ROOMS2/healthz" || true) ;;
        score1) health=$(curl -s -m 2 -o /dev/null -w '%{http_code}' "http://$QV_CLUSTER_SCORE1/boards/world" || true) ;;
        score2) health=$(curl -s -m 2 -o /dev/null -w '%{http_code}' "http://$QV_CLUSTER_SCORE2/boards/world" || true) ;;
      esac
      printf '%-9s up   pid %-7s %s\n' "$name" "$(cat "$PIDS/$name.pid")" "$(echo "$health" | head -n 1)"
    else
      printf '%-9s DOWN\n' "$name"
      bad=1
    fi
  done
  echo "address: $QV_CLUSTER_HTTP"
  return $bad
}

case "${1:-}" in
  up) up ;;
  down) down ;;
  status) status ;;
  *) echo "usage: scripts/cluster.sh up|down|status" >&2; exit 2 ;;
esac
