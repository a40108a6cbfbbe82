#!/usr/bin/env bash
# Window speed: the bot plays in a real window under Xvfb at each size, and the game's own
# --summary gives the frames shown per wall-clock second after loading ("fps"), the peak
# memory and the multisampling the renderer chose. Not part of the tests: run it on a quiet
# machine with a Release build.
#   bench/window-fps.sh [path/to/quorvane] [game-seconds] [extra game options...]
#   e.g. bench/window-fps.sh build-rel/quorvane 60 --msaa 4
set -euo pipefail
game=${1:-build/quorvane}
play=${2:-60}
shift $(( $# > 2 ? 2 : $# ))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for size in 540x900 1280x720 900x540; do
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --bot --seed 1 --seconds "$play" --size "$size" \
    --summary --data-dir "$work/$size" "$@" >"$work/summary" 2>"$work/stderr" || status=1
  line=$(tail -n 1 "$work/summary")
  field() { sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" <<<"$line"; }
  fps=$(field fps)
  printf '%-9s fps %6s  peak RSS %6s MB  msaa %s  runs %s  main-thread ms/frame %s\n' "$size" "$fps" \
    "$(field peak_rss_mb)" "$(field msaa)" "$(field runs)" "$(field ms_per_frame_mean)"
  if [ -z "$fps" ]; then cat "$work/stderr"; status=1; fi
done
exit $status
