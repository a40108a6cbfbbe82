#!/usr/bin/env bash
# The hostile-case table with the budgets held (polite p99 under 10 ms, server RSS under
# 300 MB): slow and held video transfers, picture bombs, friend-code guessing, accounts
# across processes, lists right after a post, slow videos through the shipped nginx front
# and, where PostgreSQL is installed, a database stopped for 10 s. Loopback only.
# Usage: bench/score/hostile.sh [BUILD_DIR]   (default: build-rel beside bench/; a Release
# build, since a sanitized one is too slow and too large for the budgets)
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build-rel}
SERVER="$BUILD/quorvane-server"
[ -x "$SERVER" ] || { echo "bench: build quorvane-server first ($SERVER missing)" >&2; exit 1; }
exec python3 "$ROOT/tests/server/hostile_cases.py" "$SERVER" --strict --pg --nginx
