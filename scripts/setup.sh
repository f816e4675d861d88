#!/usr/bin/env bash
# Installs what Juggle needs to build and play on Debian 12, when it is missing; with --tests also
# what only the tests, benchmarks, fuzzers and packaging checks need (scripts/test.sh asks for it).
# Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libqrencode-dev libsqlite3-dev libfontconfig-dev
  fonts-dejavu-core fonts-comfortaa
)
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    git clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xdotool xauth evilwm
    file dpkg-dev desktop-file-utils appstream lintian
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
