#!/usr/bin/env bash
# Slot hoarding: one UDP socket opens 4,000 ENet peers to a room-server process with
# default settings and never greets, while a player from another address joins and makes
# a room. Prints the hoarder's peak of held slots, what it holds after the greeting
# deadline, and the player's join time.
#
#   bench/rooms/hoard.sh [BUILD_DIR] [PEERS] [SECONDS]   (default build-rel 4000 5)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build-rel}" PEERS="${2:-4000}" SECONDS_="${3:-5}"
SERVER="$BUILD/quorvane-server" LOAD="$BUILD/qv_room_load"
for b in "$SERVER" "$LOAD"; do
  [ -x "$b" ] || { echo "hoard: $b missing; build with -DQV_BUILD_BENCH=ON" >&2; exit 1; }
done
LOG=$(mktemp /tmp/qv-rooms-hoard-XXXXXX)
"$SERVER" --listen none --rooms 127.0.0.1:0 > "$LOG" 2>&1 &
SPID=$!
trap 'kill $SPID 2>/dev/null || true; wait $SPID 2>/dev/null || true; rm -f "$LOG"' EXIT
PORT=""
for _ in $(seq 200); do
  PORT=$(sed -n 's/.*room server at udp 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$LOG" | head -1)
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || { cat "$LOG" >&2; exit 1; }
"$LOAD" --server "127.0.0.1:$PORT" --role hoard --clients "$PEERS" --seconds "$SECONDS_"
