#!/usr/bin/env bash
# The eight-to-a-unit build can hide a file that leans on its neighbours (a missing include, a name it
# finds only through another file of its unit): this compiles every source of the engine, the services,
# the game and the application on its own (JUGGLE_UNITY=OFF), checking syntax and types only, so such a
# file fails here. No objects are made and nothing is linked, so it costs a fraction of a real build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/unity-off
launcher=$PWD/scripts/syntax_only.sh
cmake -S . -B "$dir" -G Ninja -DJUGGLE_UNITY=OFF -DCMAKE_BUILD_TYPE=Debug -DJUGGLE_FUZZ=OFF -DJUGGLE_TESTS=OFF -DJUGGLE_BENCH=OFF \
  -DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
mapfile -t objects < <(ninja -C "$dir" -t targets all |
  sed -n 's/^\(CMakeFiles\/juggle_[a-z]*\.dir\/[^:]*\.o\): .*/\1/p')
ninja -C "$dir" -j "${1:-$(nproc)}" "${objects[@]}"
echo "unity off: ${#objects[@]} sources compile on their own"
