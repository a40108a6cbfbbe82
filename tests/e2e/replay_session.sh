#!/usr/bin/env bash
# Every run of a bot session verifies from its replay alone: runs with bonus roads, balloon
# flights, power-ups and a continue bought with keys, and the run that ends a session by
# going home from the pause dialog. Then the game posts its best to a score server that
# trusts no client, and the board lists exactly the verified score.
set -euo pipefail
game=${1:?usage: replay_session.sh path/to/quorvane path/to/quorvane-server}
server=${2:?usage: replay_session.sh path/to/quorvane path/to/quorvane-server}
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/common.sh"

# Seed 6: bonus roads and continues among its runs.
summary=$(timeout 900 "$game" --headless --bot --seed 6 --seconds 600 --summary --data-dir "$work/a")
echo "summary: $summary"
[ "$(field "$summary" bonus_roads)" -ge 1 ] || fail "no bonus road in the session"
[ "$(field "$summary" reborns)" -ge 1 ] || fail "no continue in the session"
[ "$(field "$summary" scenes_seen)" -ge 2 ] || fail "no balloon flight to another scene"
runs=0
for replay in "$work"/a/replays/run-*.qvr; do
  line=$(timeout 600 "$game" --verify "$replay") || fail "$(basename "$replay") does not verify: $line"
  echo "$(basename "$replay"): $line"
  runs=$((runs + 1))
done
[ "$runs" -ge 1 ] || fail "no replay was kept"

# A score server that lists only what its verifier proves.
port=$((20000 + RANDOM % 20000))
"$server" --data-dir "$work/server" --listen "127.0.0.1:$port" --rooms none --verifier "$game" \
  >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$port/healthz" && break; sleep 0.1; done
curl -s -d "table=useQuorvane&idUser=forger&name=Forger&avatar=Null&score=999999&country=FR&win=0&lose=0&fail=0" \
  "http://127.0.0.1:$port/PostScoreQV.php" >/dev/null
summary=$(timeout 900 "$game" --headless --bot --seed 12 --seconds 600 --summary --data-dir "$work/b" \
  --server "http://127.0.0.1:$port/")
best=$(field "$summary" best_score)
device=$(cat "$work/b/device-id")
status=pending
for _ in $(seq 600); do
  status=$(curl -s "http://127.0.0.1:$port/replays/status?device=$device")
  [ "$status" = pending ] || break
  sleep 0.1
done
[ "$status" = "verified $best" ] || fail "the best run of $best is \"$status\" on the server"
board=$(curl -s -d 'table=useQuorvane&limit=10' "http://127.0.0.1:$port/GetScoreQV.php")
grep -q ";$best\$" <<<"$board" || fail "the verified best $best is not on the board: $board"
if grep -q 999999 <<<"$board"; then fail "a post without a replay is on the board: $board"; fi
echo "replay session: $runs runs verified; the board lists the verified best $best"
