#!/usr/bin/env bash
# Runs the libFuzzer targets of a clang build for a short while each.
#   scripts/fuzz.sh [SAVE_SECONDS] [OTHER_SECONDS]
# The save-file reader fuzzes for SAVE_SECONDS (default 60); the scene, settings and script
# fuzzers, and the scene drawing fuzzer (scene_draw, on the scene seeds), where built, for
# OTHER_SECONDS each (default 5). JUGGLE_FUZZ_BUILD names the build
# folder (default build/clang). JUGGLE_FUZZ_SAVE_RUNS and JUGGLE_FUZZ_OTHER_RUNS, when set, run
# the save fuzzer or the others that many inputs instead of for a time (scripts/long.sh does);
# JUGGLE_FUZZ_ONLY names the targets to run (default: player_data scene scene_draw settings script).
# Seeds in fuzz/corpus are only read; new inputs and any crash go to the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
save_seconds=${1:-60}
other_seconds=${2:-5}
build=${JUGGLE_FUZZ_BUILD:-build/clang}
out="$build/fuzz"
# The targets write each input to a file or folder of their own under TMPDIR; a folder of this
# run's keeps them from piling up in /tmp.
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/juggle-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

run() {  # run NAME SECONDS [RUNS]
  local name=$1 seconds=$2 runs=${3:-} exe="$out/fuzz_$1"
  if [ ! -x "$exe" ]; then
    if [ "$name" = player_data ]; then
      echo "fuzz.sh: $exe is missing; build it with: cmake --build --preset clang --target fuzz_player_data" >&2
      exit 1
    fi
    echo "fuzz.sh: skipping $name ($exe is not built)"
    return 0
  fi
  local inputs=${name%_draw}  # the drawing fuzzer takes the scene files' seeds and dictionary
  local work="$out/corpus/$name" seeds="fuzz/corpus/$inputs" dict=()
  mkdir -p "$work"
  [ -f "fuzz/$inputs.dict" ] && dict=(-dict="fuzz/$inputs.dict")
  local limit=(-max_total_time="$seconds") strict=()
  # The save reader allocates no more than the bytes left can hold, so no input of a few
  # kilobytes may make it ask for a megabyte at once.
  [ "$name" = player_data ] && strict=(-malloc_limit_mb=1)
  local what="$seconds s"
  if [ -n "$runs" ]; then
    limit=(-runs="$runs")
    what="$runs runs"
  fi
  echo "== fuzz $name ($what)"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$exe" "${limit[@]}" "${strict[@]}" "${dict[@]}" -print_final_stats=1 \
      -artifact_prefix="$out/$name-" "${dirs[@]}"
}

for name in ${JUGGLE_FUZZ_ONLY:-player_data scene scene_draw settings script}; do
  if [ "$name" = player_data ]; then
    run "$name" "$save_seconds" "${JUGGLE_FUZZ_SAVE_RUNS:-}"
  else
    run "$name" "$other_seconds" "${JUGGLE_FUZZ_OTHER_RUNS:-}"
  fi
done
echo "== fuzz: no crash, leak or sanitizer report"
