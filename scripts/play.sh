#!/usr/bin/env bash
# Sets everything up, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target quorvane
exec ./build/quorvane "$@"
