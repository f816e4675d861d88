#!/usr/bin/env bash
# Sets up, builds and starts Juggle: a window where there is a display, else the headless demo
# (--demo), which writes a picture of each scene it passes into build/default/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target juggle
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  echo "play: no display; playing the headless demo"
  exec build/default/juggle --demo --screenshot-dir build/default/screenshots "$@"
fi
exec build/default/juggle "$@"
