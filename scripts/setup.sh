#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: apt only
# runs when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libsdl2-dev libglew-dev libgl-dev libfreetype-dev libfontconfig-dev
  libstb-dev libcurl4-openssl-dev libcpp-httplib-dev libsqlite3-dev sqlite3
  libpq-dev postgresql libenet-dev nlohmann-json3-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-droid-fallback fonts-nanum
  xvfb xauth libgl1-mesa-dri mesa-utils wrk xdg-utils
  sox
  libgeoclue-2-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev ffmpeg
  libnotify-bin
  libboost-dev nginx python3
  redis-server libhiredis-dev iproute2
  libharfbuzz-dev libfribidi-dev
  libssl-dev
  curl
  emscripten nodejs chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# The web build's libraries, from Debian's sources, built once per machine outside the
# clone; then the page tests' driver from npm. QV_SKIP_WEB=1 skips both.
if [ "${QV_SKIP_WEB:-0}" != 1 ]; then
  bash "$(dirname "$0")/web-deps.sh"
  (cd "$(dirname "$0")/../tests/web" && npm install --no-audit --no-fund --silent)
fi
