#!/bin/sh
# The browser figures (bench/web/run.mjs): builds the site and the frame cost program for the browser
# with scripts/web.sh --bench, then measures them in headless Chromium beside the native frame cost.
#
#   bench/web/run.sh [BUILD_DIR]     (the native build, default build/default; JUGGLE_BENCH_WEB_REPS=5)
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/default}
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error >/dev/null
scripts/web.sh --bench >/dev/null
cmake --build "$build" -j"$(nproc)" --target frame_cost >/dev/null
node bench/web/run.mjs --native "$build/bench/frame_cost" --reps "${JUGGLE_BENCH_WEB_REPS:-5}"
