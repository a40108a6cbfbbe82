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
# Ghost races: a file that is no ghost, or a replay that does not verify, is refused by name;
# a verified replay is raced.
check 1 "missing ghost" "$bin" --headless --seconds 0 --ghost "$data/none.qvghost" --data-dir "$data/d"
grep -q -- "--ghost: .*none.qvghost: no such file" "$data/err" || { echo "FAIL: missing ghost: $(cat "$data/err")"; fail=1; }
printf 'QVGHOST\0\1\0not really' >"$data/bad.qvghost"
check 1 "damaged ghost" "$bin" --headless --seconds 0 --ghost "$data/bad.qvghost" --data-dir "$data/d"
grep -q "damaged or cut short" "$data/err" || { echo "FAIL: damaged ghost: $(cat "$data/err")"; fail=1; }
check 0 "bot session for a replay" "$bin" --headless --bot --seed 4 --seconds 420 --data-dir "$data/g"
run=$(ls "$data/g/replays"/run-*.qvr 2>/dev/null | sed -n 2p)
if [ -z "$run" ]; then
  echo "FAIL: the bot session kept no second run"; fail=1
else
  python3 - "$run" "$data/forged.qvr" <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[len(b) // 2] ^= 0x10  # an input moved: the checksum no longer holds
open(sys.argv[2], 'wb').write(b)
PY
  check 1 "forged replay" "$bin" --headless --seconds 0 --ghost "$data/forged.qvr" --data-dir "$data/d"
  grep -q "forged.qvr: not verified: refused: " "$data/err" || { echo "FAIL: forged replay: $(cat "$data/err")"; fail=1; }
  check 0 "race a verified replay" "$bin" --headless --bot --seed 3 --seconds 240 --summary --ghost "$run" --data-dir "$data/r"
  grep -q '"ghost_races":1,' "$data/out" || { echo "FAIL: no ghost race: $(cat "$data/out")"; fail=1; }
fi
exit $fail
