#!/usr/bin/env bash
# Load run of one room-server process: starts quorvane-server (rooms only) on a loopback
# port, runs qv_room_load against it, and adds the server's CPU use (per second, sampled
# from /proc) and peak memory to the load generator's JSON line.
#
#   bench/rooms/run.sh [BUILD_DIR] [CLIENTS] [SECONDS]   (default build-rel 2000 30;
#   QV_PROBE=N adds N clients on a second generator, QV_SERVER_ARGS adds server options)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build-rel}" CLIENTS="${2:-2000}" SECONDS_="${3:-30}"
SERVER="$BUILD/quorvane-server" LOAD="$BUILD/qv_room_load"
for b in "$SERVER" "$LOAD"; do
  [ -x "$b" ] || { echo "bench: $b missing; build with -DQV_BUILD_BENCH=ON" >&2; exit 1; }
done
PORT=$(python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
LOG=$(mktemp -d /tmp/qv-rooms-bench-XXXXXX)
${QV_SERVER_PRIO:+chrt -f $QV_SERVER_PRIO} "$SERVER" --listen none --rooms "127.0.0.1:$PORT" ${QV_SERVER_ARGS:-} > "$LOG/server.log" 2>&1 &
SPID=$!
SAMPLER=""
trap 'kill $SPID 2>/dev/null || true; [ -n "$SAMPLER" ] && kill $SAMPLER 2>/dev/null || true; wait 2>/dev/null || true' EXIT
sleep 0.5
kill -0 $SPID || { cat "$LOG/server.log" >&2; exit 1; }

# One line a second: clock ticks of user + system time so far.
( while kill -0 $SPID 2>/dev/null; do
    awk '{print $14 + $15}' /proc/$SPID/stat 2>/dev/null || true
    sleep 1
  done > "$LOG/cpu.txt" ) &
SAMPLER=$!

# QV_PROBE=N: N more clients on a generator of their own (two threads), started once the
# load streams; their latency is less the big generator's own queueing.
PROBE=""
if [ -n "${QV_PROBE:-}" ]; then
  ( sleep 3; "$LOAD" --server "127.0.0.1:$PORT" --clients "$QV_PROBE" --seconds $((SECONDS_ > 8 ? SECONDS_ - 6 : 2)) \
      --threads 2 > "$LOG/probe.json" ) &
  PROBE=$!
fi
${QV_LOAD_PRIO:+chrt -f $QV_LOAD_PRIO} "$LOAD" --server "127.0.0.1:$PORT" --clients "$CLIENTS" --seconds "$SECONDS_" --threads "${QV_LOAD_THREADS:-8}" > "$LOG/load.json"
if [ -n "$PROBE" ]; then wait "$PROBE" || true; fi
HWM=$(awk '/VmHWM/ {print $2}' /proc/$SPID/status)
kill $SAMPLER 2>/dev/null || true
python3 - "$LOG/load.json" "$LOG/cpu.txt" "$HWM" "$(getconf CLK_TCK)" "$LOG/probe.json" <<'PY'
import json, os, sys
load = json.loads(open(sys.argv[1]).read().strip().splitlines()[-1])
if os.path.exists(sys.argv[5]):
    probe = json.loads(open(sys.argv[5]).read().strip().splitlines()[-1])
    for k in ("clients", "state_p50_ms", "state_p99_ms", "call_p99_ms", "disconnected", "error"):
        if k in probe:
            load["probe_" + k] = probe[k]
ticks = [int(float(x)) for x in open(sys.argv[2]).read().split()]
hz = int(sys.argv[4])
per_s = [(b - a) / hz for a, b in zip(ticks, ticks[1:])]
busy = per_s[2:-2] or per_s  # leave out connecting and closing
load["server_cpu_cores_mean"] = round(sum(busy) / max(1, len(busy)), 3)
load["server_cpu_cores_max"] = round(max(busy or [0]), 3)
load["server_peak_rss_mb"] = round(int(sys.argv[3]) / 1024, 1)
print(json.dumps(load))
PY
