#!/usr/bin/env bash
# Tiers: game/ and services/ use the engine, never SDL or Box2D directly. The build keeps their include
# paths private to the engine, but system headers are visible to every target, so this looks at the
# sources: it lists every game/ or services/ line that includes an SDL or Box2D header and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([Ss][Dd][Ll]|[Bb]ox2[Dd]/)'
if found=$(grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' --include='*.cc' "$pattern" game services); then
  echo "game/ and services/ may not include SDL or Box2D headers (use the engine's own):" >&2
  echo "$found" >&2
  exit 1
fi
echo "tiers: game/ and services/ include no SDL or Box2D header"
