#!/usr/bin/env bash
# The many-player layout of scripts/cluster.sh on loopback: two headless bots post through
# nginx and race each other across the two room servers (one of them is sent to the other's
# room by the shared lobby). Mid-race one score server and the room server holding the race
# are killed: every post that was answered "Done" is in PostgreSQL, the other score server
# takes the posts within 2 s, and the race ends for the racers as a lost connection.
# Exits 77 (skipped) when PostgreSQL, Redis or nginx cannot be started here.
set -euo pipefail
game=${1:?usage: cluster_session.sh path/to/quorvane path/to/quorvane-server}
server=${2:?usage: cluster_session.sh path/to/quorvane path/to/quorvane-server}
root=$(cd "$(dirname "$0")/../.." && pwd)
. "$(dirname "$0")/common.sh"
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "needs root to run PostgreSQL as its own user"
for tool in nginx redis-server python3 curl; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
ls /usr/lib/postgresql/*/bin/pg_ctl >/dev/null 2>&1 || skip "PostgreSQL is not installed"

work=$(mktemp -d)
chmod 711 "$work"
export QV_CLUSTER_DIR="$work/cluster" QV_SERVER="$server"
# Every post of this test comes from 127.0.0.1: the per-address limits would refuse the
# poster long before the kill.
export QV_CLUSTER_SCORE_ARGS="--address-limits 0,0"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  "$root/scripts/cluster.sh" down >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
if ! "$root/scripts/cluster.sh" up >"$work/up.out" 2>"$work/up.err"; then
  skip "the cluster did not start: $(tail -n 2 "$work/up.err")"
fi
. "$QV_CLUSTER_DIR/cluster.env"
pids_dir="$QV_CLUSTER_DIR/pids"
sql() {
  PGPASSWORD=$(cat "$QV_CLUSTER_DIR/pg-password") psql -h 127.0.0.1 -p "$QV_CLUSTER_PG_PORT" \
    -U qv -d quorvane -Atq -c "$1"
}
metric() {  # HOSTPORT NAME
  curl -s -m 2 "http://$1/metrics" | sed -n "s/^$2 //p"
}

# A steady stream of posts through the single address, each device once; the ones answered
# "Done" are written down, with the time each answer came.
poster() {
  local i=0 answer
  while [ ! -e "$work/stop-posting" ] && [ $i -lt 3000 ]; do
    answer=$(curl -s -m 5 -w ' %{http_code}' -d "table=useQuorvane&idUser=load$i&name=Load+$i&avatar=Null&score=$i&country=FR&win=0&lose=0&fail=0" \
      "${QV_CLUSTER_HTTP}PostScoreQV.php" || true)
    # 429 is the shared per-address limit (every post here comes from 127.0.0.1), an
    # answer from a live server; anything else but "Done" means nobody served the post.
    case "$answer" in
      "Done 200") echo "load$i $(date +%s.%N)" >>"$work/acked" ;;
      *" 429") echo "$(date +%s.%N)" >>"$work/limited" ;;
      # One line per answer: an HTML error page must not add lines the time check misreads.
      *) echo "$(date +%s.%N) $(printf %s "$answer" | tr -s '\n' ' ')" >>"$work/refused" ;;
    esac
    i=$((i + 1))
    sleep 0.02
  done
}
: >"$work/acked"
: >"$work/refused"
: >"$work/limited"
poster &
poster_pid=$!
pids+=("$poster_pid")

racer() {  # name seed rooms
  # Paced: unpaced headless racers, a frame in a few hundredths of a millisecond, finish a race
  # before the test can see it under way.
  timeout 330 "$game" --headless --paced --bot --race --seconds ${QV_E2E_CLUSTER_SECONDS:-60} --seed "$2" --summary \
    --server "$QV_CLUSTER_HTTP" --rooms "$3" --data-dir "$work/$1" >"$work/$1.out" 2>"$work/$1.err"
}
racer a 1 "$QV_CLUSTER_ROOMS1" &
a_pid=$!
pids+=("$a_pid")
# a makes the room on the first room server; b, dialling the second, must be sent there.
for _ in $(seq 1 240); do
  [ "$(metric "$QV_CLUSTER_ROOMS1" qv_rooms_open)" = 1 ] && break
  kill -0 "$a_pid" 2>/dev/null || fail "racer a exited early: $(tail -5 "$work/a.err")"
  sleep 0.5
done
[ "$(metric "$QV_CLUSTER_ROOMS1" qv_rooms_open)" = 1 ] || fail "racer a made no room"
racer b 2 "$QV_CLUSTER_ROOMS2" &
b_pid=$!
pids+=("$b_pid")

# A race is under way once both racers have written that it started (the race's own
# event, so this holds on a fast build and a slow one alike).
racing=""
for _ in $(seq 1 400); do
  kill -0 "$a_pid" 2>/dev/null && kill -0 "$b_pid" 2>/dev/null || break
  if grep -q '^race .* started' "$work/a.err" && grep -q '^race .* started' "$work/b.err"; then
    racing=yes
    break
  fi
  sleep 0.25
done
[ -n "$racing" ] || fail "no race started across the two room servers: $(tail -3 "$work/a.err") / $(tail -3 "$work/b.err")"
[ "$(metric "$QV_CLUSTER_ROOMS2" qv_rooms_connects_total)" -ge 1 ] \
  || fail "the second racer never came to the second room server"

acked_before=$(wc -l <"$work/acked")
killed_at=$(date +%s.%N)
kill -KILL "$(cat "$pids_dir/score1.pid")" "$(cat "$pids_dir/rooms1.pid")"
echo "killed score server 1 and room server 1 after $acked_before acknowledged posts"

wait "$a_pid" || fail "racer a exited with $?: $(tail -5 "$work/a.err")"
wait "$b_pid" || fail "racer b exited with $?: $(tail -5 "$work/b.err")"
sleep 3  # posts go on a little after the games end
touch "$work/stop-posting"
wait "$poster_pid" || true
a=$(cat "$work/a.out")
b=$(cat "$work/b.out")
echo "a: $a"
echo "b: $b"

# The race on the killed room server ended as a lost connection for its racers.
failures=$(( $(field "$a" race_failures) + $(field "$b" race_failures) ))
[ "$failures" -ge 1 ] || fail "killing the room server did not end the race as a disconnect"

# Every acknowledged post is stored.
acked=$(wc -l <"$work/acked")
[ "$acked" -gt "$acked_before" ] || fail "no post was acknowledged after the kill"
stored=$(sql "SELECT count(*) FROM players WHERE id_user LIKE 'load%'")
awk '{print $1}' "$work/acked" | sort >"$work/acked.ids"
sql "SELECT id_user FROM players WHERE id_user LIKE 'load%'" | sort >"$work/stored.ids"
lost=$(comm -23 "$work/acked.ids" "$work/stored.ids" | wc -l)
[ "$lost" = 0 ] || fail "$lost acknowledged posts are missing from PostgreSQL"
# The remaining score server served every post from 2 s after the kill.
late=$(awk -v k="$killed_at" '$1 > k + 2' "$work/refused" | wc -l)
[ "$late" = 0 ] || fail "$late posts were refused more than 2 s after the kill ($killed_at): $(tail -n 8 "$work/refused" | tr "\n" " ")"

# Both games' own posts went through nginx into PostgreSQL.
for r in a b; do
  id=$(tr -d '\n' <"$work/$r/device-id")
  [ "$(sql "SELECT count(*) FROM players WHERE id_user = '$id'")" = 1 ] || fail "$r's score is not in PostgreSQL"
done
refused=$(wc -l <"$work/refused")
limited=$(wc -l <"$work/limited")
echo "cluster session: $acked posts acknowledged and stored ($stored rows), $refused unserved around the kill, $limited over the address limit, $failures race disconnects"
