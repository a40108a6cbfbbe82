#!/usr/bin/env bash
# The executable's command line: exit codes and the summary line.
set -u
bin="$1"
fail=0
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
check() {  # expected-rc description command...
  local want=$1 what=$2
  shift 2
  "$@" >"$data/out" 2>"$data/err"
  local rc=$?
  if [ "$rc" -ne "$want" ]; then
    echo "FAIL: $what: exit $rc, wanted $want"; cat "$data/err"; fail=1
  fi
}
check 0 "help" "$bin" --help
check 0 "content" "$bin" --check-content
check 2 "unknown flag" "$bin" --bogus
grep -q "unknown option: --bogus" "$data/err" && grep -q "usage:" "$data/err" || { echo "FAIL: no error+usage"; fail=1; }
check 2 "bad seconds" "$bin" --headless --seconds abc
check 2 "missing value" "$bin" --headless --seed
check 2 "bad size" "$bin" --size 12
check 2 "bad server" "$bin" --server ftp://x
check 2 "bad multisampling" "$bin" --msaa 3
check 1 "unwritable data dir" "$bin" --headless --seconds 0 --data-dir /proc/quorvane
check 0 "headless summary" "$bin" --headless --seconds 2 --summary --data-dir "$data/d"
grep -Eq '^\{"frames":[0-9]+,"game_seconds":[0-9.]+,"ms_per_frame_mean":[0-9.]+,"ms_per_frame_p99":[0-9.]+,"peak_rss_mb":[0-9.]+' "$data/out" \
  || { echo "FAIL: summary line: $(cat "$data/out")"; fail=1; }
check 0 "language the game lacks" "$bin" --headless --seconds 0 --lang Klingon --data-dir "$data/d"
grep -q "no such language; it has English, Russian, French, German, Spanish, Portuguese, Arabic, Japanese, Korean, Chinese, Vietnamese" "$data/err" \
  || { echo "FAIL: unknown language not listed: $(cat "$data/err")"; fail=1; }
check 0 "language the game has" "$bin" --headless --seconds 0 --lang "Chinese Simplified" --data-dir "$data/d"
grep -q "no such language" "$data/err" && { echo "FAIL: Chinese Simplified refused"; fail=1; }
exit $fail
