#!/bin/sh
# The window's own figures, each run on a private Xvfb of its own (which draws with Mesa's llvmpipe on
# the CPU, so drawing shows up as CPU time). Another window on the same display could take the focus,
# and a window out of focus pauses the game.
#
#   bench/window.sh memory [BUILD_DIR]   resident size of one window autoplay after 5 minutes and after
#                                        30 (JUGGLE_BENCH_WINDOW_MINUTES=30 changes the long one)
#   bench/window.sh cpu [BUILD_DIR]      CPU seconds of a minute on the start menu and a minute of play
#                                        (autoplay from "Level 1"); with JUGGLE_BENCH_BEFORE=OLD_JUGGLE,
#                                        the same minutes of that build in turns, and the ratios
set -eu
mode=${1:?memory or cpu}
build=${2:-build/default}
juggle=$build/juggle
[ -x "$juggle" ] || { echo "window.sh: no $juggle (build first)" >&2; exit 2; }
here=$(dirname "$0")
unset DISPLAY
# shellcheck source=bench/display.sh
. "$here/display.sh"
work=$(mktemp -d /tmp/juggle-window-XXXXXX)
trap 'stop_private_display; rm -rf "$work"' EXIT INT TERM
export SDL_AUDIODRIVER=dummy
[ -n "${DISPLAY:-}" ] || { echo "window: skipped (no Xvfb)"; exit 0; }

row() { # figure numerator denominator ratio target(empty: none)
    if [ -n "$5" ]; then
        awk -v f="$1" -v n="$2" -v d="$3" -v r="$4" -v t="$5" 'BEGIN {
            printf "%-44s %14s %14s %9.3f %8.2f  %s\n", f, n, d, r, t, (r <= t + 1e-9) ? "yes" : "NO" }'
    else
        awk -v f="$1" -v n="$2" -v d="$3" -v r="$4" 'BEGIN { printf "%-44s %14s %14s %9.3f\n", f, n, d, r }'
    fi
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }

case $mode in
memory)
    minutes=${JUGGLE_BENCH_WINDOW_MINUTES:-30}
    long=$((minutes * 60))
    mkdir -p "$work/data"
    "$juggle" --autoplay --seconds $((long + 30)) --data-dir "$work/data" >/dev/null 2>&1 &
    pid=$!
    sleep 300
    at5=$(rss_kb "$pid")
    sleep $((long - 300))
    at_long=$(rss_kb "$pid")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf "\n%-44s %14s %14s %9s %8s  %s\n" "figure" "numerator" "denominator" "ratio" "target" "met"
    row "window memory, RSS $minutes min / 5 min autoplay" "$at_long KB" "$at5 KB" \
        "$(awk -v a="$at_long" -v b="$at5" 'BEGIN { print (b > 0) ? a / b : 0 }')" 1.02
    ;;
cpu)
    seconds=${JUGGLE_BENCH_WINDOW_CPU_SECONDS:-60}
    cpu() { # binary, then its options: CPU seconds (user + system, every thread) of the run
        binary=$1
        shift
        rm -rf "$work/data"
        /usr/bin/time -f "%U %S" -o "$work/t" "$binary" --seconds "$seconds" --data-dir "$work/data" "$@" >/dev/null 2>&1
        awk '{ print $1 + $2 }' "$work/t"
    }
    menu=$(cpu "$juggle")
    play=$(cpu "$juggle" --autoplay --scene "Level 1")
    printf "\n%-44s %14s %14s %9s %8s  %s\n" "figure" "numerator" "denominator" "ratio" "target" "met"
    if [ -n "${JUGGLE_BENCH_BEFORE:-}" ]; then
        menu_before=$(cpu "$JUGGLE_BENCH_BEFORE")
        play_before=$(cpu "$JUGGLE_BENCH_BEFORE" --autoplay --scene "Level 1")
        row "window CPU, start menu $seconds s: now / before" "$menu s" "$menu_before s" \
            "$(awk -v a="$menu" -v b="$menu_before" 'BEGIN { print a / b }')" 1
        row "window CPU, play $seconds s: now / before" "$play s" "$play_before s" \
            "$(awk -v a="$play" -v b="$play_before" 'BEGIN { print a / b }')" 1
    else
        row "window CPU, start menu $seconds s (per wall s)" "$menu s" "$seconds s" "$(awk -v a="$menu" -v s="$seconds" 'BEGIN { print a / s }')" ""
        row "window CPU, play $seconds s (per wall s)" "$play s" "$seconds s" "$(awk -v a="$play" -v s="$seconds" 'BEGIN { print a / s }')" ""
    fi
    ;;
*)
    echo "window.sh: memory or cpu" >&2
    exit 2
    ;;
esac
