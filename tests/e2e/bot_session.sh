#!/usr/bin/env bash
# A headless bot session of a few minutes of game time: runs happen, coins and
# the best score grow and are in the preference file after exit, the game's own
# score server holds the player's row, and the same seed replays the session.
set -euo pipefail
game=${1:?usage: bot_session.sh path/to/quorvane}
play=${QV_E2E_SECONDS:-450}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/common.sh"

session() {  # data-dir
  timeout 600 "$game" --headless --bot --seconds "$play" --seed 1 --summary --data-dir "$1" \
    2>"$1.err"
}

a=$(session "$work/a") || fail "the session exited with $?: $(cat "$work/a.err")"
echo "summary: $a"
[ ! -s "$work/a.err" ] || fail "the session wrote to stderr: $(head -5 "$work/a.err")"

runs=$(field "$a" runs)
crashes=$(field "$a" crashes)
best=$(field "$a" best_score)
coin=$(field "$a" total_coin)
collected=$(field "$a" coins_collected)
# A bonus road keeps a run going for a while, so a few minutes hold two or three runs.
[ "${runs:-0}" -ge 2 ] || fail "only ${runs:-0} runs in $play s"
[ "${crashes:-0}" -ge 2 ] || fail "only ${crashes:-0} crashes"
[ "${collected:-0}" -gt 0 ] || fail "no coins collected"
[ "${best:-0}" -gt 0 ] || fail "no best score"
[ "${coin:-0}" -ge "$collected" ] || fail "total coins $coin below the $collected collected"

# What the summary says is what was saved.
[ "$(pref "$work/a" SaveCoin)" = "$coin" ] || fail "prefs SaveCoin $(pref "$work/a" SaveCoin), summary $coin"
[ "$(pref "$work/a" SaveScore)" = "$best" ] || fail "prefs SaveScore $(pref "$work/a" SaveScore), summary $best"
[ -n "$(pref "$work/a" SaveCoinmh)" ] || fail "the coins have no check copy"

# The score server stored the best score under this device's id.
id=$(tr -d '\n' <"$work/a/device-id")
row=$(sqlite3 "$work/a/scores.db" "SELECT score FROM players WHERE id_user = '$id'")
# A best set by the run that ended last may still be on its way when the session stops.
[ -n "$row" ] && [ "$row" -gt 0 ] && [ "$row" -le "$best" ] ||
  fail "server row for $id holds '${row}', best score is $best"

# Same seed, fresh data: the same session.
b=$(session "$work/b") || fail "the replay exited with $?"
[ "$(replayable "$a")" = "$(replayable "$b")" ] || fail "replay differs:
  $(replayable "$a")
  $(replayable "$b")"
echo "bot session: $runs runs, best $best, $coin coins; replay identical"
