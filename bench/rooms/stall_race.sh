#!/usr/bin/env bash
# Two headless bot games race through two room-server processes that share one Redis,
# and Redis is stopped (SIGSTOP) for 10 s in the middle of the races. The games must not
# notice: no race failure, races go on. Prints each game's race figures. Every process
# is this script's own and is signalled by PID.
#
#   bench/rooms/stall_race.sh [BUILD_DIR] [SECONDS]   (default build-rel 90)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build-rel}" PLAY="${2:-90}"
GAME="$BUILD/quorvane" SERVER="$BUILD/quorvane-server"
for b in "$GAME" "$SERVER"; do [ -x "$b" ] || { echo "stall race: $b missing" >&2; exit 1; }; done
WORK=$(mktemp -d /tmp/qv-stall-race-XXXXXX)
PIDS=()
REDIS=""
cleanup() {
  [ -n "$REDIS" ] && kill -CONT "$REDIS" 2>/dev/null || true
  for p in "${PIDS[@]:-}" $REDIS; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]:-}" $REDIS; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
RPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
redis-server --port "$RPORT" --bind 127.0.0.1 --dir "$WORK" --save "" --appendonly no \
  --loglevel warning > "$WORK/redis.log" 2>&1 &
REDIS=$!
for _ in $(seq 100); do redis-cli -p "$RPORT" ping > /dev/null 2>&1 && break; sleep 0.05; done

# start_rooms LOG: a room process on the shared lobby; its address is read from LOG.
start_rooms() {
  "$SERVER" --listen none --rooms 127.0.0.1:0 --presence "redis://127.0.0.1:$RPORT" > "$1" 2>&1 &
  PIDS+=($!)
}
address_of() {
  for _ in $(seq 200); do
    local a
    a=$(sed -n 's/^quorvane-server: room server at udp \([^ ,]*\).*/\1/p' "$1" | head -1)
    [ -n "$a" ] && { echo "$a"; return; }
    sleep 0.05
  done
  echo "stall race: room server did not start: $(cat "$1")" >&2
  exit 1
}
start_rooms "$WORK/east.log"
start_rooms "$WORK/west.log"
EAST=$(address_of "$WORK/east.log")
WEST=$(address_of "$WORK/west.log")

racer() {  # name seed address
  timeout $((PLAY + 120)) "$GAME" --headless --paced --bot --race --seconds "$PLAY" --seed "$2" --summary \
    --rooms "$3" --data-dir "$WORK/$1" > "$WORK/$1.out" 2> "$WORK/$1.err"
}
racer a 1 "$EAST" &
A=$!
PIDS+=($A)
# The first makes the room on east; the second, dialling west, must find it there.
for _ in $(seq 600); do
  [ "$(redis-cli -p "$RPORT" hlen qv:rooms)" -ge 1 ] && break
  sleep 0.1
done
racer b 2 "$WEST" &
B=$!
PIDS+=($B)
sleep $((PLAY / 3))  # paced: well inside the races
kill -STOP "$REDIS"
echo "stall race: Redis stopped for 10 s at $(date +%T)" >&2
sleep 10
kill -CONT "$REDIS"
wait $A || echo "stall race: racer a exited with $?" >&2
wait $B || echo "stall race: racer b exited with $?" >&2
python3 - "$WORK/a.out" "$WORK/b.out" <<'PY'
import json, sys
out = {}
for name, path in (("a", sys.argv[1]), ("b", sys.argv[2])):
    try:
        s = json.loads(open(path).read().strip().splitlines()[-1])
    except Exception as e:
        out[name] = {"error": str(e)}
        continue
    out[name] = {k: v for k, v in s.items() if k.startswith("race")}
print(json.dumps(out))
PY
