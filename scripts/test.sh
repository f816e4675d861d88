#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build, the sanitizer build, and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

echo "== tiers: no SDL or Box2D header in game/ or services/"
scripts/check_tiers.sh

echo "== every engine, services, game and app source compiles on its own (the unity build off)"
scripts/check_unity_off.sh "$jobs"

echo "== build and test (RelWithDebInfo)"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== the Debian package, from the default build, checked as a distribution would"
scripts/package.sh

echo "== build and test (address and undefined-behaviour sanitizers)"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz the save-file reader (${JUGGLE_FUZZ_SECONDS:-60} s) and the scene, settings and script readers"
  cmake --preset clang >/dev/null
  cmake --build --preset clang -j "$jobs" --target fuzzers
  scripts/fuzz.sh "${JUGGLE_FUZZ_SECONDS:-60}" "${JUGGLE_FUZZ_OTHER_SECONDS:-5}"
fi

echo "== the browser build, played in headless Chromium on a phone's screen"
tests/web/run.sh
