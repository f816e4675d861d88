#!/usr/bin/env bash
# The long forms of the reliability tests, one after another, with a table of what each did:
#   - the save-file fuzzer for 10 million inputs, the scene, settings and script fuzzers for
#     1 million each, the scene drawing fuzzer for 200,000 (it draws a frame of each scene; address
#     and undefined-behaviour sanitizers, leak check at the end);
#   - 1,000 kills of a child saving the player's data, and 1,000 of one buying in the shop;
#   - touch storms of 100,000 frames in every scene, under the sanitizers;
#   - an hour of game time of headless autoplay, memory compared with a quarter of an hour: in the
#     plain build for flatness, and under the sanitizers (their quarantine bounded) for reports.
# CI runs the short forms of all of these (scripts/test.sh). One run took 41 minutes after the
# builds, before the drawing fuzzer (about nine minutes more) was added; docs/reliability.md has the
# figures of a later run.
#
# Build folders: JUGGLE_BUILD (default build/default), JUGGLE_SANITIZE_BUILD (build/sanitize),
# JUGGLE_FUZZ_BUILD (build/clang). The table goes to standard output and to
# JUGGLE_LONG_REPORT (default build/long-report.md).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
plain=${JUGGLE_BUILD:-build/default}
sanitize=${JUGGLE_SANITIZE_BUILD:-build/sanitize}
fuzz=${JUGGLE_FUZZ_BUILD:-build/clang}
report=${JUGGLE_LONG_REPORT:-build/long-report.md}
logs=$(mktemp -d "${TMPDIR:-/tmp}/juggle-long-XXXXXX")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "== build ($plain, $sanitize, $fuzz)"
cmake --preset default -B "$plain" >/dev/null
cmake --build "$plain" -j "$jobs" --target game_state_tests services_wallet_tests app_reliability_tests juggle
cmake --preset sanitize -B "$sanitize" >/dev/null
cmake --build "$sanitize" -j "$jobs" --target app_reliability_tests juggle
cmake --preset clang -B "$fuzz" >/dev/null
cmake --build "$fuzz" -j "$jobs" --target fuzzers

rows=()
step() {  # step NAME COMMAND... : runs it, keeps its output, adds a row with its time and figures
  local name=$1 log="$logs/$1.log" start end
  shift
  echo "== $name"
  start=$(date +%s)
  if ! "$@" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "long.sh: $name FAILED (whole output in $log)" >&2
    exit 1
  fi
  end=$(date +%s)
  rows+=("| $name | $((end - start)) s | $(figures "$name" "$log") |")
  echo "   $((end - start)) s: $(figures "$name" "$log")"
}

figures() {  # the numbers worth a line from one step's output
  local name=$1 log=$2
  case "$name" in
    fuzz-*)
      awk '/^== fuzz [a-z_]+ \(/ { name = $3 }
           /^stat::number_of_executed_units:/ { runs[name] = $2 }
           /^stat::average_exec_per_sec:/ { rate[name] = $2 }
           /^stat::new_units_added:/ { added[name] = $2 }
           /^stat::peak_rss_mb:/ { rss[name] = $2 }
           END { for (n in runs) printf "%s: %d inputs, %d/s, %d new, peak %d MB; ", n, runs[n], rate[n], added[n], rss[n] }' "$log"
      echo "no crash, leak or report" ;;
    kill-saving|kill-buying)
      grep -h '^\[ kills' "$log" | sed 's/^\[ kills *\] //' | tr '\n' ' ' ;;
    storms)
      grep -h '^\[ storm' "$log" | sed "s/^\[ storm *\] //; s/ touch events.*/ touch events/" | sed '$!s/$/;/' | tr '\n' ' ' ;;
    soak-*)
      grep -h '^\[ soak' "$log" | sed 's/^\[ soak *\] //' ;;
  esac
}

step fuzz-save env JUGGLE_FUZZ_BUILD="$fuzz" JUGGLE_FUZZ_ONLY=player_data \
  JUGGLE_FUZZ_SAVE_RUNS="${JUGGLE_LONG_SAVE_RUNS:-10000000}" scripts/fuzz.sh
step fuzz-others env JUGGLE_FUZZ_BUILD="$fuzz" JUGGLE_FUZZ_ONLY="scene settings script" \
  JUGGLE_FUZZ_OTHER_RUNS="${JUGGLE_LONG_OTHER_RUNS:-1000000}" scripts/fuzz.sh
step fuzz-draw env JUGGLE_FUZZ_BUILD="$fuzz" JUGGLE_FUZZ_ONLY=scene_draw \
  JUGGLE_FUZZ_OTHER_RUNS="${JUGGLE_LONG_DRAW_RUNS:-200000}" scripts/fuzz.sh
step kill-saving env JUGGLE_KILL_ROUNDS="${JUGGLE_LONG_KILLS:-1000}" \
  "$plain/game_state_tests" --gtest_filter='KillWhileSaving*'
step kill-buying env JUGGLE_KILL_ROUNDS="${JUGGLE_LONG_KILLS:-1000}" \
  "$plain/services_wallet_tests" --gtest_filter='KillWhileBuying*'
step storms env JUGGLE_STORM_FRAMES="${JUGGLE_LONG_STORM_FRAMES:-100000}" \
  "$sanitize/app_reliability_tests" --gtest_filter='TouchStorm*'
step soak-plain env JUGGLE_SOAK_SECONDS="${JUGGLE_LONG_SOAK_SECONDS:-900}" \
  "$plain/app_reliability_tests" --gtest_filter='Soak*'
step soak-sanitizers env JUGGLE_SOAK_SECONDS="${JUGGLE_LONG_SOAK_SECONDS:-900}" \
  "$sanitize/app_reliability_tests" --gtest_filter='Soak*'

{
  echo "| long form | time | figures |"
  echo "| --- | --- | --- |"
  printf '%s\n' "${rows[@]}"
} | tee "$report"
echo "long.sh: every long form passed ($(git rev-parse --short HEAD 2>/dev/null || echo unknown), $(date -u +%FT%TZ)); table in $report"
rm -rf "$logs"
