#!/usr/bin/env bash
# Soak: the bot plays 30 minutes of game time headless while the game's memory
# (VmRSS) is sampled four times a second of wall time. Passes when the peak after the
# first five minutes of play stays within 10 % of the peak up to then, and the
# game writes nothing to stderr. Not part of the tests: it takes a few minutes.
#   bench/soak.sh [path/to/quorvane] [game-seconds] [seed]
set -euo pipefail
game=${1:-build/quorvane}
play=${2:-1800}
seed=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$EPOCHREALTIME
since() { awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'; }
"$game" --headless --bot --seconds "$play" --seed "$seed" --summary --data-dir "$work/data" \
  >"$work/summary" 2>"$work/stderr" &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(since) $rss" >>"$work/rss"
  sleep 0.25
done
rc=0
wait "$pid" || rc=$?
wall=$(since)

echo "summary: $(cat "$work/summary")"
echo "wall time: ${wall} s for ${play} s of game time"
# Frames are steady in headless mode, so the first fraction of wall time is the
# first five minutes of game time.
awk -v wall="$wall" -v play="$play" '
  { t = $1; kb = $2; if (t <= wall * 300 / play) { if (kb > early) early = kb } else if (kb > late) late = kb
    n++; if (kb > peak) peak = kb }
  END {
    printf "samples: %d, peak in the first 5 min: %.1f MB, peak after: %.1f MB (%+.1f %%)\n",
      n, early / 1024, late / 1024, early ? (late - early) * 100 / early : 0
    exit !(early > 0 && late <= early * 1.10)
  }' "$work/rss" && growth=ok || growth=bad

status=0
[ "$rc" -eq 0 ] || { echo "FAIL: the game exited with $rc"; status=1; }
[ "$growth" = ok ] || { echo "FAIL: memory grew more than 10 % after the first five minutes"; status=1; }
if [ -s "$work/stderr" ]; then
  echo "FAIL: stderr was not empty:"; head -20 "$work/stderr"; status=1
fi
[ "$status" -eq 0 ] && echo "soak: passed"
exit "$status"
