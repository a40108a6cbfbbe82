#!/usr/bin/env bash
# Shared-lobby fault runs: one Redis and two room-server processes of this script's own on
# loopback, a load of races on the first process, and a fault of Redis in the middle:
#   stall    SIGSTOP for 10 s, then SIGCONT (relay latency must not move)
#   outage   killed for good (creation must answer "busy", races go on)
#   restart  killed and started again empty (the rooms must be written again, names unique)
# Each prints one JSON line. Only the processes started here are signalled, by PID.
#
#   bench/rooms/redis.sh [BUILD_DIR [CASE...]]   (default build-rel, every case; 200 clients,
#                                                 QV_REDIS_CLIENTS to change)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build-rel}"
shift || true
CASES="${*:-stall outage restart}"
SERVER="$BUILD/quorvane-server" LOAD="$BUILD/qv_room_load"
CLIENTS="${QV_REDIS_CLIENTS:-200}"
for b in "$SERVER" "$LOAD"; do
  [ -x "$b" ] || { echo "redis bench: $b missing; build with -DQV_BUILD_BENCH=ON" >&2; exit 1; }
done
command -v redis-server > /dev/null || { echo "redis bench: redis-server missing" >&2; exit 1; }

WORK=$(mktemp -d /tmp/qv-rooms-redis-XXXXXX)
PIDS=()
REDIS=""
cleanup() {
  [ -n "$REDIS" ] && kill -CONT "$REDIS" 2>/dev/null || true
  for p in "${PIDS[@]:-}" $REDIS; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]:-}" $REDIS; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

start_redis() {
  redis-server --port "$RPORT" --bind 127.0.0.1 --dir "$WORK" --save "" --appendonly no \
    --loglevel warning > "$WORK/redis.log" 2>&1 &
  REDIS=$!
  for _ in $(seq 100); do redis-cli -p "$RPORT" ping > /dev/null 2>&1 && return 0; sleep 0.05; done
  echo "redis bench: redis-server did not start" >&2; exit 1
}

# start_rooms LOGFILE: prints the port once the process serves.
start_rooms() {
  "$SERVER" --listen none --rooms 127.0.0.1:0 --presence "redis://127.0.0.1:$RPORT" > "$1" 2>&1 &
  PIDS+=($!)
  for _ in $(seq 200); do
    local port
    port=$(sed -n 's/.*room server at udp 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$1" | head -1)
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "redis bench: room server did not start" >&2; cat "$1" >&2; exit 1
}

# probe PORT ROOM: tries to create ROOM there; prints the answer.
probe() {
  local out
  out=$(timeout 20 "$LOAD" --server "127.0.0.1:$1" --role probe --room "$2" || true)
  python3 -c 'import json,sys; print(json.loads(sys.argv[1] or "{}").get("last_error", "no answer"))' "$(echo "$out" | tail -1)"
}

run() {
  local fault=$1
  RPORT=$(free_port)
  start_redis
  local east west
  east=$(start_rooms "$WORK/east.log")
  west=$(start_rooms "$WORK/west.log")
  "$LOAD" --server "127.0.0.1:$east" --clients "$CLIENTS" --seconds 20 > "$WORK/load.json" &
  local load=$!
  PIDS+=($load)
  sleep 6  # set up and streaming
  local during="" republish_ms="" listed="" unique=""
  case $fault in
    stall)
      kill -STOP "$REDIS"
      sleep 1
      during=$(probe "$west" "made-during-stall")
      sleep 9
      kill -CONT "$REDIS"
      ;;
    outage)
      kill -9 "$REDIS"; wait "$REDIS" 2>/dev/null || true; REDIS=""
      sleep 1
      during=$(probe "$west" "made-during-outage")
      ;;
    restart)
      local rooms
      rooms=$(redis-cli -p "$RPORT" hlen qv:rooms)
      kill -9 "$REDIS"; wait "$REDIS" 2>/dev/null || true; REDIS=""
      sleep 1
      local t0
      t0=$(date +%s%N)
      start_redis
      for _ in $(seq 200); do
        listed=$(redis-cli -p "$RPORT" hlen qv:rooms)
        [ "$listed" -ge "$rooms" ] && break
        sleep 0.01
      done
      republish_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
      # The other process may still be reconnecting: "busy" is honest, so ask again.
      for _ in $(seq 10); do
        unique=$(probe "$west" "load-$load-0")
        [ "$unique" != "The room service is busy, try again." ] && break
        sleep 0.3
      done
      ;;
  esac
  wait "$load" || true
  python3 - "$fault" "$WORK/load.json" "$during" "$republish_ms" "$listed" "$unique" <<'PY'
import json, sys
fault, path, during, republish, listed, unique = sys.argv[1:7]
try:
    r = json.loads(open(path).read().strip().splitlines()[-1])
except Exception as e:
    r = {"error": "no result (%s)" % e}
out = {"case": fault}
for k in ("clients", "rooms", "state_p50_ms", "state_p99_ms", "state_max_ms", "call_p50_ms",
          "call_p99_ms", "calls_missing", "partner_left", "disconnected", "error"):
    if k in r:
        out[k] = r[k]
if during:
    out["create_during_fault"] = during
if republish:
    out["republished_ms"] = int(republish)
    out["rooms_listed_again"] = int(listed or 0)
    out["same_name_on_other_process"] = unique
print(json.dumps(out))
PY
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  PIDS=()
  if [ -n "$REDIS" ]; then kill -CONT "$REDIS" 2>/dev/null || true; kill "$REDIS"; wait "$REDIS" 2>/dev/null || true; REDIS=""; fi
}

for c in $CASES; do
  case $c in
    stall | outage | restart) run "$c" ;;
    *) echo "redis bench: unknown case $c" >&2; exit 2 ;;
  esac
done
