#!/bin/sh
# The frame figures again as counts of instructions (valgrind's callgrind), which a busy machine does not
# disturb: only the measured loop of each benchmark is counted (MeasuredFrames / MeasuredSteps in
# bench/FrameBench.cpp), divided by its iterations.
#
#   bench/instructions.sh [BUILD_DIR]        (default build/default; takes a few minutes)
set -eu
build=${1:-build/default}
program=$build/bench/bench_framebench
[ -x "$program" ] || { echo "instructions.sh: no $program (build first)" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "instructions: skipped (no valgrind)"; exit 0; }
work=$(mktemp -d /tmp/juggle-instructions-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM

# Instructions per iteration of one benchmark, e.g. "PlayFrame/28"; with a second argument, those of
# that function inside it (e.g. the library's b2World::Step, the same steps of the same frames).
per_iteration() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        '--toggle-collect=*MeasuredFrames*' '--toggle-collect=*MeasuredSteps*' \
        "$program" --benchmark_filter="^$1/" --benchmark_color=false >"$work/report" 2>/dev/null
    iterations=$(sed 's/\x1b\[[0-9;]*m//g' "$work/report" | sed -n "s|^$1/iterations:\([0-9]*\).*|\1|p" | head -n 1)
    pattern=${2:-FrameBench.cpp:(anonymous namespace)::Measured}
    ir=$(callgrind_annotate --inclusive=yes "$work/out" 2>/dev/null |
         grep -m 1 -F "$pattern" | awk '{ gsub(",", "", $1); print $1 }')
    rm -f "$work/out"
    awk -v ir="$ir" -v n="$iterations" 'BEGIN { printf "%.0f\n", ir / n }'
}
row() { # figure numerator denominator target
    awk -v f="$1" -v n="$2" -v d="$3" -v t="$4" 'BEGIN {
        r = n / d
        printf "%-44s %14s %14s %9.3f %8.2f  %s\n", f, n, d, r, t, (r <= t + 1e-9) ? "yes" : "NO" }'
}

play28=$(per_iteration PlayFrame/28)
step28=$(per_iteration PlayFrame/28 '???:b2World::Step(')
play1000=$(per_iteration PlayFrame/1000)
step1000=$(per_iteration PlayFrame/1000 '???:b2World::Step(')
box200=$(per_iteration BoxFrame/200)
box2000=$(per_iteration BoxFrame/2000)
boxraw200=$(per_iteration BoxRawStep/200)
boxraw2000=$(per_iteration BoxRawStep/2000)

printf "\n%-44s %14s %14s %9s %8s  %s\n" "figure (instructions per frame)" "numerator" "denominator" "ratio" "target" "met"
row "engine overhead, play frame, 28 balls" "$play28" "$step28" 1.05
row "engine overhead, play frame, 1000 balls" "$play1000" "$step1000" 1.05
row "scaling 2000/200: engine / raw Box2D" \
    "$(awk -v a="$box2000" -v b="$box200" 'BEGIN { printf "%.3f", a / b }')" \
    "$(awk -v a="$boxraw2000" -v b="$boxraw200" 'BEGIN { printf "%.3f", a / b }')" 1.05
