#!/usr/bin/env bash
# Faults during a race between two paced bot games through a real room server on
# loopback: the room server killed 1 s, 4 s and 30 s into the race, one game killed
# 4 s in, and (when qv_link_shaper is built next to the game, a bench build) 10 %
# packet loss and 300 ms delay on both games' links. Every game still in the race must
# show its result within 10 s of game time after the fault, and its counters must say
# how the race ended (a lost connection is a loss and a failure; the game left alone
# wins). Each case has its own server, data directories and ports; all run at once.
#
#   race_faults.sh path/to/quorvane path/to/quorvane-server [CASE...]
#   cases: kill1 kill4 kill30 game4 loss10 delay300 (default: all that can run here)
set -euo pipefail
game=${1:?usage: race_faults.sh path/to/quorvane path/to/quorvane-server [CASE...]}
server=${2:?usage: race_faults.sh path/to/quorvane path/to/quorvane-server [CASE...]}
shift 2
shaper="$(dirname "$game")/qv_link_shaper"
cases=("$@")
if [ ${#cases[@]} -eq 0 ]; then
  cases=(kill1 kill4 kill30 game4)
  if [ -x "$shaper" ]; then cases+=(loss10 delay300); else echo "race faults: no $shaper, loss and delay left out"; fi
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "${QV_KEEP_FAULTS:-}" ]; then echo "race faults: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
. "$(dirname "$0")/common.sh"

free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The game time of a racer's first line matching "race T WORD": race_time FILE WORD
race_time() { sed -n "s/^race \([0-9.]*\) $2\$/\1/p" "$1" | head -n 1; }
# until_line FILE PATTERN SECONDS: waits (bounded) for a line.
until_line() {
  local i
  for i in $(seq 1 $(( $3 * 10 ))); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# One case in its own directory; writes DIR/verdict ("ok ..." or "FAIL ...").
run_case() {  # name
  local name=$1 dir="$work/$1" fault=${1//[0-9]/} at=${1//[a-z]/} address target seconds
  mkdir -p "$dir"
  verdict() { echo "$*" >"$dir/verdict"; }
  : >"$dir/server.out"
  "$server" --listen none --rooms 127.0.0.1:0 >"$dir/server.out" 2>&1 &
  local server_pid=$!
  echo "$server_pid" >>"$work/pids"
  until_line "$dir/server.out" "room server at udp" 10 || { verdict "FAIL $name: no room server"; return; }
  address=$(sed -n 's/^quorvane-server: room server at udp \([^ ,]*\).*/\1/p' "$dir/server.out" | head -n 1)
  target=$address
  if [ "$fault" = loss ] || [ "$fault" = delay ]; then
    local port
    port=$(free_udp_port)
    local delay=0 loss=0
    [ "$fault" = delay ] && delay=$at
    [ "$fault" = loss ] && loss=$at
    "$shaper" --listen "127.0.0.1:$port" --server "$address" --delay-ms "$delay" --loss-percent "$loss" &
    echo $! >>"$work/pids"
    target="127.0.0.1:$port"
    sleep 0.2
  fi
  # Long enough for the start (about 11 s), the fault and 10 s after it; an impaired
  # race runs until it ends by itself.
  case "$fault" in
    kill | game) seconds=$(( 11 + at + 20 )) ;;
    *) seconds=150 ;;
  esac
  local r
  for r in a b; do
    timeout $(( seconds * 3 + 60 )) "$game" --headless --paced --bot --race --seconds "$seconds" \
      --seed "$([ $r = a ] && echo 1 || echo 2)" --summary --rooms "$target" --data-dir "$dir/$r" \
      >"$dir/$r.out" 2>"$dir/$r.err" &
    eval "${r}_pid=$!"
    echo $! >>"$work/pids"
    [ $r = a ] && sleep 1  # a makes the room, b finds it
  done
  if ! until_line "$dir/a.err" '^race .* started' 90 || ! until_line "$dir/b.err" '^race .* started' 30; then
    verdict "FAIL $name: the race did not start: $(tail -2 "$dir/a.err" | tr '\n' ' ')"
    return
  fi
  local start_a start_b
  start_a=$(race_time "$dir/a.err" started)
  start_b=$(race_time "$dir/b.err" started)
  case "$fault" in
    kill) sleep "$at"; kill -KILL "$server_pid" ;;
    game)
      sleep "$at"
      # The game itself, not the timeout that bounds it.
      local child
      child=$(ps -o pid= --ppid "$a_pid" | tr -d ' ' | head -n 1)
      kill -KILL "${child:-$a_pid}" ;;
  esac
  local status=0
  wait "$b_pid" || status=$?
  [ "$fault" = game ] || wait "$a_pid" || status=$?
  [ "$status" = 0 ] || { verdict "FAIL $name: a game exited with $status: $(tail -3 "$dir/b.err" | tr '\n' ' ')"; return; }

  # Each game still racing showed its result within 10 s of game time after the fault
  # (taken as the fault's second of the race; the room server notices a gone peer
  # within its own time-out, the client a gone server within 3.5 s).
  local who end t start budget
  for who in a b; do
    [ "$fault" = game ] && [ "$who" = a ] && continue
    t=$(race_time "$dir/$who.err" won)
    [ -n "$t" ] || t=$(race_time "$dir/$who.err" lost)
    [ -n "$t" ] || { verdict "FAIL $name: $who showed no result: $(grep '^race' "$dir/$who.err" | tr '\n' ' ')"; return; }
    start=$([ "$who" = a ] && echo "$start_a" || echo "$start_b")
    case "$fault" in
      kill | game) budget=$(( at + 10 )) ;;
      *) budget=100000 ;;
    esac
    awk -v t="$t" -v s="$start" -v b="$budget" 'BEGIN { exit !(t - s <= b) }' \
      || { verdict "FAIL $name: $who's result came $(awk -v t="$t" -v s="$start" 'BEGIN { print t - s }') s into the race"; return; }
    grep -q '^race .* menu' "$dir/$who.err" || { verdict "FAIL $name: $who never got back to the menu"; return; }
  done

  # The counters say how the race ended.
  local sa sb
  sb=$(cat "$dir/b.out")
  case "$fault" in
    kill)
      sa=$(cat "$dir/a.out")
      for s in "$sa" "$sb"; do
        [ "$(field "$s" races_lost)" = 1 ] && [ "$(field "$s" race_failures)" = 1 ] \
          && [ "$(field "$s" races_won)" = 0 ] \
          || { verdict "FAIL $name: a lost connection must count one loss and one failure: $s"; return; }
      done ;;
    game)
      [ "$(field "$sb" races_won)" = 1 ] && [ "$(field "$sb" races_lost)" = 0 ] \
        || { verdict "FAIL $name: the game left alone must win: $sb"; return; } ;;
    *)
      sa=$(cat "$dir/a.out")
      local won=$(( $(field "$sa" races_won) + $(field "$sb" races_won) ))
      local lost=$(( $(field "$sa" races_lost) + $(field "$sb" races_lost) ))
      # One win and one loss a race; the race under way when the games stop may count
      # on one side only.
      [ "$lost" -ge 1 ] && [ $(( won - lost )) -le 1 ] && [ $(( lost - won )) -le 1 ] \
        || { verdict "FAIL $name: results do not pair up: $sa / $sb"; return; } ;;
  esac
  verdict "ok $name: $(grep -h '^race' "$dir/a.err" | head -3 | tr '\n' ' ')/ $(grep -h '^race' "$dir/b.err" | head -3 | tr '\n' ' ')"
}

: >"$work/pids"
case_pids=()
for c in "${cases[@]}"; do
  run_case "$c" &
  case_pids+=($!)
  pids+=($!)
done
for p in "${case_pids[@]}"; do wait "$p" || true; done
while read -r p; do pids+=("$p"); done <"$work/pids"

failed=0
for c in "${cases[@]}"; do
  v=$(cat "$work/$c/verdict" 2>/dev/null || echo "FAIL $c: no verdict")
  echo "$v"
  case "$v" in ok*) ;; *) failed=1 ;; esac
done
[ "$failed" = 0 ] || fail "a race fault did not end at a result and the menu"
echo "race faults: ${#cases[@]} cases ended at a result and the menu"
