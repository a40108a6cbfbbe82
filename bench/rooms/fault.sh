#!/usr/bin/env bash
# Fault runs of the room service: a pair of clients, each in a network namespace of its
# own, meet through a room server in a third one and stream pictures and numbered calls
# while the host's link is delayed 200 ms, delayed 600 ms, loses 5 % of its packets, or
# is cut. Only namespaces and private addresses this script creates are used, every run
# is bounded, and everything is removed on exit. Needs root.
#
#   bench/rooms/fault.sh [BUILD_DIR [RUN...]]   (default build-rel and every run:
#       delay200 delay600 loss5 cut; needs quorvane-server, qv_room_load and
#       qv_link_shaper built there)
#
# With tc netem the host's veth gets the delay or loss (each way); kernels without netem
# get the same from qv_link_shaper, a relay in the server's namespace.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${1:-$ROOT/build-rel}"
shift || true
RUNS="${*:-delay200 delay600 loss5 cut}"
SERVER="$BUILD/quorvane-server" LOAD="$BUILD/qv_room_load" SHAPER="$BUILD/qv_link_shaper"
for b in "$SERVER" "$LOAD" "$SHAPER"; do
  [ -x "$b" ] || { echo "fault: $b missing; build with -DQV_BUILD_BENCH=ON" >&2; exit 1; }
done
[ "$(id -u)" = 0 ] || { echo "fault: needs root (network namespaces)" >&2; exit 1; }

TAG="qvf$$"
NS_S="$TAG-s" NS_A="$TAG-a" NS_B="$TAG-b"
PIDS=()
cleanup() {
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]:-}"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
  for n in "$NS_A" "$NS_B" "$NS_S"; do ip netns del "$n" 2>/dev/null || true; done
}
trap cleanup EXIT

ip netns add "$NS_S"; ip netns add "$NS_A"; ip netns add "$NS_B"
for n in "$NS_S" "$NS_A" "$NS_B"; do ip -n "$n" link set lo up; done
ip link add "$TAG-sa" netns "$NS_S" type veth peer name "$TAG-as" netns "$NS_A"
ip link add "$TAG-sb" netns "$NS_S" type veth peer name "$TAG-bs" netns "$NS_B"
ip -n "$NS_S" addr add 10.218.1.1/24 dev "$TAG-sa"; ip -n "$NS_A" addr add 10.218.1.2/24 dev "$TAG-as"
ip -n "$NS_S" addr add 10.218.2.1/24 dev "$TAG-sb"; ip -n "$NS_B" addr add 10.218.2.2/24 dev "$TAG-bs"
for l in "$NS_S $TAG-sa" "$NS_S $TAG-sb" "$NS_A $TAG-as" "$NS_B $TAG-bs"; do
  set -- $l; ip -n "$1" link set "$2" up
done

NETEM=0
if ip netns exec "$NS_A" tc qdisc add dev "$TAG-as" root netem delay 1ms 2>/dev/null; then
  ip netns exec "$NS_A" tc qdisc del dev "$TAG-as" root; NETEM=1
fi
echo "fault: impairment by $([ $NETEM = 1 ] && echo 'tc netem' || echo 'qv_link_shaper (no netem in this kernel)')"

ip netns exec "$NS_S" "$SERVER" --listen none --rooms 0.0.0.0:8471 > "/tmp/$TAG-server.log" 2>&1 &
PIDS+=($!)
sleep 0.5

now() { date +%s.%N; }

# run NAME DELAY_MS LOSS_PERCENT CUT(0/1)
run() {
  local name=$1 delay=$2 loss=$3 cut=$4 target="10.218.1.1:8471" shaper=""
  if [ "$NETEM" = 1 ]; then
    local shape=""
    [ "$delay" -gt 0 ] && shape="delay ${delay}ms"
    [ "$loss" != 0 ] && shape="$shape loss ${loss}%"
    if [ -n "$shape" ]; then
      ip netns exec "$NS_A" tc qdisc add dev "$TAG-as" root netem $shape
      ip netns exec "$NS_S" tc qdisc add dev "$TAG-sa" root netem $shape
    fi
  elif [ "$delay" -gt 0 ] || [ "$loss" != 0 ]; then
    ip netns exec "$NS_S" "$SHAPER" --listen 10.218.1.1:9471 --server 127.0.0.1:8471 \
      --delay-ms "$delay" --loss-percent "$loss" &
    shaper=$!; PIDS+=($shaper); target="10.218.1.1:9471"
    sleep 0.2
  fi
  local seconds=10; [ "$cut" = 1 ] && seconds=20
  ip netns exec "$NS_A" timeout 60 "$LOAD" --server "$target" --role host --room "$name" \
    --seconds "$seconds" > "/tmp/$TAG-$name-host.json" &
  local host=$!; PIDS+=($host)
  ip netns exec "$NS_B" timeout 60 "$LOAD" --server 10.218.2.1:8471 --role guest --room "$name" \
    --seconds "$seconds" > "/tmp/$TAG-$name-guest.json" &
  local guest=$!; PIDS+=($guest)
  local cutAt=""
  if [ "$cut" = 1 ]; then
    sleep 5
    cutAt=$(now)
    ip -n "$NS_A" link set "$TAG-as" down
  fi
  wait "$host" || true; wait "$guest" || true
  [ "$cut" = 1 ] && ip -n "$NS_A" link set "$TAG-as" up
  if [ -n "$shaper" ]; then kill "$shaper"; wait "$shaper" 2>/dev/null || true; fi
  if [ "$NETEM" = 1 ] && { [ "$delay" -gt 0 ] || [ "$loss" != 0 ]; }; then
    ip netns exec "$NS_A" tc qdisc del dev "$TAG-as" root || true
    ip netns exec "$NS_S" tc qdisc del dev "$TAG-sa" root || true
  fi
  python3 - "$name" "$cutAt" "/tmp/$TAG-$name-host.json" "/tmp/$TAG-$name-guest.json" <<'PY'
import json, sys
name, cut = sys.argv[1], sys.argv[2]
out = {"run": name}
for role, path in (("host", sys.argv[3]), ("guest", sys.argv[4])):
    try:
        r = json.loads(open(path).read().strip().splitlines()[-1])
    except Exception as e:
        out[role] = {"error": "no result (%s)" % e}
        continue
    keep = {k: r.get(k) for k in ("calls_received", "calls_missing", "calls_out_of_order",
                                  "states_received", "state_p50_ms", "state_p99_ms",
                                  "call_p50_ms", "call_p99_ms", "partner_left", "disconnected",
                                  "last_error", "error")}
    if cut and r.get("gone_unix", 0) > 0:
        keep["detected_after_cut_s"] = round(r["gone_unix"] - float(cut), 2)
    out[role] = keep
print(json.dumps(out))
PY
}

for r in $RUNS; do
  case $r in
    delay200) run delay200 200 0 0 ;;
    delay600) run delay600 600 0 0 ;;
    loss5) run loss5 0 5 0 ;;
    cut) run cut 0 0 1 ;;
    *) echo "fault: unknown run $r" >&2; exit 2 ;;
  esac
done
