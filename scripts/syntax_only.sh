#!/usr/bin/env bash
# Compiler launcher of scripts/check_unity_off.sh: checks one source (syntax and types) and leaves an
# empty object file, so the build tool sees the step done.
set -euo pipefail
out=
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "-o" ]; then out=$2; shift 2; continue; fi
  args+=("$1")
  shift
done
"${args[@]}" -fsyntax-only
[ -z "$out" ] || : > "$out"
