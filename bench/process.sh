#!/bin/sh
# Whole-process figures of juggle: simulation speed and memory of a headless autoplay, and start-up to
# the first frame shown beside a program that only initialises SDL and its add-on libraries, each timed
# from process start to that point (JUGGLE_STARTUP_MARK, see app/lib/StartupMark.hpp), not to its exit.
# Each pair is run in turns (one of each, repeated) and the medians are compared.
#
#   bench/process.sh [BUILD_DIR]        (default build/default; JUGGLE_BENCH_REPS=5 turns)
#
# The start-up figure needs a display: the one in DISPLAY, else a private Xvfb started for the run.
set -eu

build=${1:-build/default}
juggle=$build/juggle
probe=$build/bench/sdl_init_probe
reps=${JUGGLE_BENCH_REPS:-5}
[ -x "$juggle" ] || { echo "process.sh: no $juggle (build first)" >&2; exit 2; }

work=$(mktemp -d /tmp/juggle-process-XXXXXX)
# shellcheck source=bench/display.sh
. "$(dirname "$0")/display.sh"
trap 'stop_private_display; rm -rf "$work"' EXIT INT TERM

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
row() { # figure numerator denominator ratio target comparison(le|ge)
    awk -v f="$1" -v n="$2" -v d="$3" -v r="$4" -v t="$5" -v c="$6" 'BEGIN {
        met = (c == "le") ? (r <= t + 1e-9) : (r >= t - 1e-9)
        printf "%-44s %14s %14s %9.3f %8.2f  %s\n", f, n, d, r, t, met ? "yes" : "NO" }'
}
now_ns() { date +%s%N; }

export SDL_AUDIODRIVER=dummy

# --- simulation speed and memory: ten minutes of autoplay against one minute, in turns -------------
mkdir -p "$work/data"
"$juggle" --headless --autoplay --seconds 5 --data-dir "$work/data" >/dev/null   # the save and wallet exist
i=0
while [ "$i" -lt "$reps" ]; do
    for s in 60 600; do
        /usr/bin/time -f "%e %M" -o "$work/t" "$juggle" --headless --autoplay --seconds "$s" --data-dir "$work/data" >/dev/null
        read -r wall kb <"$work/t"
        echo "$wall" >>"$work/wall$s"
        echo "$kb" >>"$work/rss$s"
    done
    i=$((i + 1))
done
wall600=$(median <"$work/wall600")
rss60=$(median <"$work/rss60")
rss600=$(median <"$work/rss600")

printf "\n%-44s %14s %14s %9s %8s  %s\n" "figure" "numerator" "denominator" "ratio" "target" "met"
row "simulation speed, headless autoplay" "600 s game" "${wall600} s wall" "$(awk -v w="$wall600" 'BEGIN { print 600 / w }')" 200 ge
row "memory, peak RSS 10 min / 1 min autoplay" "${rss600} KB" "${rss60} KB" "$(awk -v a="$rss600" -v b="$rss60" 'BEGIN { print a / b }')" 1.05 le

# --- start-up: process start to the first frame shown, against SDL initialised and nothing more -----
# Both write the moment they reach that point; the time is from just before the process is started.
to_mark() { # program and its options: microseconds from here to the program's mark
    rm -f "$work/mark"
    t0=$(now_ns)
    JUGGLE_STARTUP_MARK=$work/mark "$@" >/dev/null 2>&1 || true
    [ -s "$work/mark" ] && awk -v t0="$t0" '{ printf "%d\n", ($1 - t0) / 1000 }' "$work/mark"
}
if [ -n "${DISPLAY:-}" ] && [ -x "$probe" ]; then
    to_mark "$juggle" --frames 1 --data-dir "$work/data" >/dev/null   # warm the file cache
    to_mark "$probe" >/dev/null
    i=0
    while [ "$i" -lt $((reps * 2 + 1)) ]; do
        to_mark "$juggle" --frames 1 --data-dir "$work/data" >>"$work/start_game"
        to_mark "$probe" >>"$work/start_sdl"
        i=$((i + 1))
    done
    game=$(median <"$work/start_game")
    sdl=$(median <"$work/start_sdl")
    row "start-up to first frame / SDL initialised" "$((game / 1000)) ms" "$((sdl / 1000)) ms" "$(awk -v a="$game" -v b="$sdl" 'BEGIN { print a / b }')" 1.2 le
else
    echo "start-up: skipped (no display and no Xvfb, or no $probe)"
fi

# --- the window's frame rate with vsync turned off: the loop waits to the display's refresh rate ------
# (the cap: JUGGLE_BENCH_REFRESH, else 60 Hz, which Xvfb has and the game assumes when a display does not say)
if [ -n "${DISPLAY:-}" ]; then
    cap=${JUGGLE_BENCH_REFRESH:-60}
    i=0
    while [ "$i" -lt "$reps" ]; do
        /usr/bin/time -f "%U %S" -o "$work/t" env SDL_RENDER_VSYNC=0 "$juggle" --seconds 4 --data-dir "$work/data" \
            --dump "$work/pace.json" >/dev/null 2>&1
        sed -n 's/^  "frame": \([0-9]*\).*/\1/p' "$work/pace.json" | awk '{ print $1 / 4 }' >>"$work/fps"
        awk '{ print ($1 + $2) / 4 }' "$work/t" >>"$work/cpu"
        i=$((i + 1))
    done
    fps=$(median <"$work/fps")
    row "window frames/s, SDL_RENDER_VSYNC=0 / the cap" "${fps} fps" "${cap} fps" "$(awk -v a="$fps" -v b="$cap" 'BEGIN { print a / b }')" 1.05 le
    echo "  (CPU per second of play meanwhile: $(median <"$work/cpu") s)"
else
    echo "window frame rate: skipped (no display and no Xvfb)"
fi
