#!/usr/bin/env bash
# kill -9 in the middle of a bot session loses at most the run in progress: the
# preference file stays whole and holds the coins of every run that ended, and
# the next start reads it without complaint.
set -euo pipefail
game=${1:?usage: kill_session.sh path/to/quorvane}
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/common.sh"
data="$work/d"

"$game" --headless --bot --seconds 100000 --seed 3 --data-dir "$data" 2>"$work/err" &
pid=$!

# Wait (at most 4 minutes of wall time) until two runs have banked their coins.
banked=0 last=""
for _ in $(seq 1 2400); do
  sleep 0.1
  kill -0 "$pid" 2>/dev/null || fail "the game stopped by itself: $(cat "$work/err")"
  [ -f "$data/prefs.txt" ] || continue
  now=$(pref "$data" SaveCoin)
  if [ -n "$now" ] && [ "$now" != "$last" ]; then
    banked=$((banked + 1))
    last=$now
  fi
  [ "$banked" -ge 2 ] && break
done
[ "$banked" -ge 2 ] || fail "no two runs ended within the time allowed"
sleep 1.3  # into the next run
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

head -n 1 "$data/prefs.txt" | grep -qx '# quorvane preferences 1' || fail "prefs.txt is torn: $(head -c 200 "$data/prefs.txt")"
kept=$(pref "$data" SaveCoin)
[ -n "$kept" ] && [ "$kept" -ge "$last" ] || fail "coins after the kill '$kept', before it $last"

# The next start reads everything back and cleans up what the kill left behind.
again=$("$game" --headless --seconds 6 --summary --data-dir "$data" 2>"$work/err2") \
  || fail "restart failed: $(cat "$work/err2")"
[ ! -s "$work/err2" ] || fail "restart complained: $(cat "$work/err2")"
ls "$data" | grep -q 'corrupt' && fail "the preference file was set aside as corrupt"
ls "$data" | grep -q 'prefs.txt.tmp' && fail "temporary files were left: $(ls "$data")"
[ "$(field "$again" total_coin)" = "$kept" ] || fail "restart reads $(field "$again" total_coin) coins, file has $kept"
echo "kill -9 after $banked runs: $kept coins kept"
