#!/usr/bin/env bash
# Two headless bots race each other through a real room server (quorvane-server
# on a free loopback port). The first crash ends a race: its process counts a
# loss, the other a win, and the next score post of each carries them (wins and
# losses in each game's own score database).
set -euo pipefail
game=${1:?usage: race_session.sh path/to/quorvane path/to/quorvane-server}
server=${2:?usage: race_session.sh path/to/quorvane path/to/quorvane-server}
play=${QV_E2E_RACE_SECONDS:-100}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/common.sh"

: >"$work/server.out"  # read below before the server has opened it
"$server" --listen none --rooms 127.0.0.1:0 >"$work/server.out" 2>&1 &
pids+=($!)
address=""
for _ in $(seq 1 100); do
  address=$(sed -n 's/^quorvane-server: room server at udp \([^ ,]*\).*/\1/p' "$work/server.out" | head -n 1)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || fail "the room server did not start: $(cat "$work/server.out")"
case "$address" in 127.*) ;; *) fail "room server not on loopback: $address" ;; esac

racer() {  # name seed
  # Paced: unpaced racers of a fast build play their seconds before a room message
  # has made the round trip, and never meet.
  timeout 600 "$game" --headless --paced --bot --race --seconds "$play" --seed "$2" --summary \
    --rooms "$address" --data-dir "$work/$1" >"$work/$1.out" 2>"$work/$1.err"
}
racer a 1 &
a_pid=$!
sleep 1  # the first racer makes the room, the second joins it
racer b 2 &
b_pid=$!
pids+=("$a_pid" "$b_pid")
wait "$a_pid" || fail "racer a exited with $?: $(tail -5 "$work/a.err")"
wait "$b_pid" || fail "racer b exited with $?: $(tail -5 "$work/b.err")"
a=$(cat "$work/a.out")
b=$(cat "$work/b.out")
echo "a: $a"
echo "b: $b"

# Each race's result and return to the menu, as the racers wrote them.
grep '^race ' "$work/a.err" | sed 's/^/a: /' || true
grep '^race ' "$work/b.err" | sed 's/^/b: /' || true
for s in "$a" "$b"; do
  [ "$(field "$s" races)" -ge 1 ] || fail "a racer finished no race: $s"
  [ "$(field "$s" race_failures)" = 0 ] || fail "a racer lost its connection: $s"
done
# Every race has one winner and one loser (two losers when both crash at once);
# only the race under way when the first racer quits may count on one side alone.
unmatched=$(( $(field "$a" races_won) - $(field "$b" races_lost) + $(field "$a" races_lost) - $(field "$b" races_won) ))
[ "$unmatched" -ge -1 ] && [ "$unmatched" -le 1 ] || fail "wins and losses do not pair up"

# Each game's next score post carried its results to its score server.
posted() {  # dir column
  local id
  id=$(tr -d '\n' <"$1/device-id")
  sqlite3 "$1/scores.db" "SELECT $2 FROM players WHERE id_user = '$id'"
}
for r in a b; do
  s=$(cat "$work/$r.out")
  w=$(posted "$work/$r" wins)
  l=$(posted "$work/$r" losses)
  [ "${w:-0}" -le "$(field "$s" races_won)" ] && [ "${l:-0}" -le "$(field "$s" races_lost)" ] \
    || fail "$r posted $w wins / $l losses, more than it raced"
  [ $(( ${w:-0} + ${l:-0} )) -ge 1 ] || fail "$r posted no race result (wins '$w', losses '$l')"
done
echo "race session: a won $(field "$a" races_won), b won $(field "$b" races_won)"
