#!/usr/bin/env bash
# Two headless bots race each other through a real room server: the first
# process's own room server, which the second one joins. The first crash ends
# the race: its process counts a loss, the other a win, and the next score
# posts of each carry them (wins and losses in each game's score database).
set -euo pipefail
game=${1:?usage: race_session.sh path/to/quorvane}
play=${QV_E2E_RACE_SECONDS:-240}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/common.sh"

racer() {  # name seed [--rooms ADDRESS]
  local name=$1 seed=$2
  shift 2
  timeout 600 "$game" --headless --bot --race --seconds "$play" --seed "$seed" --summary \
    --data-dir "$work/$name" "$@" >"$work/$name.out" 2>"$work/$name.err"
}

racer a 1 &
pids+=($!)
address=""
for _ in $(seq 1 200); do
  address=$(sed -n 's/^quorvane: room server on //p' "$work/a.err" 2>/dev/null | head -n 1)
  [ -n "$address" ] && break
  sleep 0.1
done
[ -n "$address" ] || fail "the first racer named no room server: $(cat "$work/a.err")"
case "$address" in 127.*|localhost:*|\[::1\]:*) ;; *) fail "room server not on loopback: $address" ;; esac

racer b 2 --rooms "$address" &
pids+=($!)
wait "${pids[0]}" || fail "racer a exited with $?: $(tail -5 "$work/a.err")"
wait "${pids[1]}" || fail "racer b exited with $?: $(tail -5 "$work/b.err")"
a=$(cat "$work/a.out")
b=$(cat "$work/b.out")
echo "a: $a"
echo "b: $b"

for s in "$a" "$b"; do
  [ "$(field "$s" races)" -ge 1 ] || fail "a racer finished no race: $s"
  [ "$(field "$s" race_failures)" = 0 ] || fail "a racer lost its connection: $s"
done
# Every race has one winner and one loser.
[ "$(field "$a" races_won)" = "$(field "$b" races_lost)" ] || fail "a's wins are not b's losses"
[ "$(field "$a" races_lost)" = "$(field "$b" races_won)" ] || fail "a's losses are not b's wins"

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
