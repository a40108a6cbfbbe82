# Helpers shared by the end-to-end scripts; sourced, not run.
fail() {
  echo "FAIL: $*"
  exit 1
}
# A number from the summary line: field SUMMARY NAME
field() { sed -n "s/.*\"$2\":\([-0-9.]*\).*/\1/p" <<<"$1"; }
# A saved text value from a data directory's preference file: pref DIR KEY
pref() { sed -n "s/^s $2 = //p" "$1/prefs.txt" | tail -n 1; }
# The summary without the figures that depend on the machine.
replayable() { sed -E 's/"(ms_per_frame_mean|ms_per_frame_p99|ms_per_frame_max|loading_frame_max_ms|first_frame_ms|menu_ms|peak_rss_mb|loading_ms|fps)":[-0-9.]+,?//g' <<<"$1"; }
