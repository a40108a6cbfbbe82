#!/usr/bin/env bash
# Under a display: the bot's first run is recorded, stopped when it ends, and shared from
# the menu; the game's own server keeps the video and the browser is sent to its page.
set -euo pipefail
game=${1:?usage: record_share.sh path/to/quorvane}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/common.sh"
command -v xvfb-run >/dev/null || { echo "SKIP: no xvfb-run"; exit 0; }
command -v ffprobe >/dev/null || fail "ffprobe is missing (ffmpeg)"

# The "browser": keeps the address it is sent to and fetches the page while the game runs.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SH
#!/bin/sh
echo "\$1" >>"$work/opened"
curl -s --max-time 10 "\$1" >"$work/page.html"
SH
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$game" --bot --record-run --seconds "${QV_E2E_SECONDS:-150}" --seed 3 --summary \
  --data-dir "$work/d" >"$work/summary" 2>"$work/err" || fail "the game exited with $?: $(cat "$work/err")"
echo "summary: $(cat "$work/summary")"
grep -q "recording the run" "$work/err" || fail "the record button was never pressed: $(cat "$work/err")"
grep -q "sharing the recording" "$work/err" || fail "the share button was never pressed: $(cat "$work/err")"

video=$(ls "$work/d/recordings/"*.mp4 2>/dev/null | head -1)
[ -n "$video" ] || fail "no recording in $work/d/recordings"
probe=$(ffprobe -v error -select_streams v:0 -count_frames \
  -show_entries stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$video")
echo "recording: $probe"
IFS=, read -r codec width height frames <<<"$probe"
[ "$codec" = h264 ] && [ "$width" = 540 ] && [ "$height" = 900 ] || fail "recording is $probe"
[ "${frames:-0}" -ge 30 ] || fail "only ${frames:-0} frames recorded"

[ -s "$work/opened" ] || fail "no share page was opened"
url=$(head -1 "$work/opened")
id=${url##*/videos/}
[ -f "$work/d/videos/$id.mp4" ] || fail "the server has no video $id (opened $url)"
cmp -s "$video" "$work/d/videos/$id.mp4" || fail "the uploaded video differs from the recording"
grep -q "<video src=\"$id.mp4\"" "$work/page.html" || fail "the share page does not show the video"
echo "record and share: $frames frames, shared as $url"
