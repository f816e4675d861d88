#!/bin/sh
# Every performance figure of Juggle in one run: builds the benchmarks (RelWithDebInfo, in BUILD_DIR),
# runs each Google Benchmark program with its two sides in turns, then the whole-process figures.
#
#   bench/run.sh [BUILD_DIR]          (default build/default; JUGGLE_BENCH_REPS=9 turns per pair)
#
# The frame figures are then counted again in instructions (bench/instructions.sh, a few minutes under
# valgrind); JUGGLE_BENCH_INSTRUCTIONS=0 leaves that out. The browser figures come last (bench/web/run.sh,
# which builds the site first); JUGGLE_BENCH_WEB=0 leaves them out.
#
# Each program ends with its table of figures: the ratio of the two sides' medians and its target.
#
# The window figures (bench/window.sh) run on private Xvfb displays: the memory one plays for
# JUGGLE_BENCH_WINDOW_MINUTES (30) in the background from the start, and is reported last;
# JUGGLE_BENCH_WINDOW_MINUTES=0 leaves it out. JUGGLE_BENCH_BEFORE=OLD_JUGGLE compares the window's CPU
# with another build's. The render and start-up figures use DISPLAY, else a private Xvfb.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/default}
reps=${JUGGLE_BENCH_REPS:-9}
# shellcheck source=bench/display.sh
. bench/display.sh
memory_out=$(mktemp /tmp/juggle-window-memory-XXXXXX)
memory_pid=
trap 'stop_private_display; [ -n "$memory_pid" ] && kill "$memory_pid" 2>/dev/null; rm -f "$memory_out"' EXIT INT TERM

cmake --preset default -B "$build" >/dev/null
# Only what is measured: the game, the bench programs and the start-up probe.
targets="juggle sdl_init_probe $(cmake --build "$build" --target help | sed -n 's/^\(bench_[a-z0-9_]*\):.*/\1/p')"
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets >/dev/null

if [ "${JUGGLE_BENCH_WINDOW_MINUTES:-30}" != 0 ]; then
    bench/window.sh memory "$build" >"$memory_out" 2>&1 &
    memory_pid=$!
fi

echo "Measured: $(git log -1 --format='%h %ad %s' --date=iso-strict)"
uncommitted=$(git status --porcelain --untracked-files=no | wc -l)
[ "$uncommitted" -eq 0 ] || echo "          with $uncommitted tracked files changed since that commit"
for program in "$build"/bench/bench_*; do
    [ -x "$program" ] || continue
    echo
    echo "== $(basename "$program")"
    "$program" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true --benchmark_color=false
done
# The render figure counts llvmpipe's drawing threads, whose scheduling moves it from run to run; drawn
# on one thread the same figure is the renderer's own work alone (a GPU driver ignores the setting).
if [ -x "$build/bench/bench_renderbench" ]; then
    echo
    echo "== bench_renderbench, drawn on one thread (LP_NUM_THREADS=0)"
    LP_NUM_THREADS=0 "$build/bench/bench_renderbench" --benchmark_repetitions="$reps" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true --benchmark_color=false
fi
echo
echo "== whole process"
JUGGLE_BENCH_REPS=$(( (reps + 1) / 2 )) bench/process.sh "$build"
echo
echo "== window CPU"
bench/window.sh cpu "$build"
if [ "${JUGGLE_BENCH_INSTRUCTIONS:-1}" != 0 ]; then
    echo
    echo "== instructions"
    bench/instructions.sh "$build"
fi
if [ "${JUGGLE_BENCH_WEB:-1}" != 0 ]; then
    echo
    echo "== browser"
    bench/web/run.sh "$build"
fi
if [ -n "$memory_pid" ]; then
    echo
    echo "== window memory (started first; $(( ${JUGGLE_BENCH_WINDOW_MINUTES:-30} )) minutes of play)"
    wait "$memory_pid" || true
    memory_pid=
    cat "$memory_out"
fi
