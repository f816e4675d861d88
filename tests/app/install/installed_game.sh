#!/usr/bin/env bash
# The game installed into a staging folder (DESTDIR) and then moved: it plays from its own installed
# data. A copy of the binary alone finds no data, so no run here can have fallen back to the source tree.
# Usage: installed_game.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$tmp/stage" "$cmake" --install "$build" --prefix /usr >/dev/null
mv "$tmp/stage" "$tmp/moved"
game=$(find "$tmp/moved/usr" -type f -name juggle -perm -u+x)
[ -n "$game" ] || fail "no juggle installed under /usr"
echo "installed: ${game#"$tmp/moved"}"

cat >"$tmp/game.script" <<SCRIPT
dump $tmp/start.json
wait 1.5
tap Play Button
wait 1
tap Ball
frames 2
tap Ball
frames 2
tap Ball
wait 15
dump $tmp/over.json
SCRIPT
"$game" --headless --seed 7 --data-dir "$tmp/data" --script "$tmp/game.script" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  fail "the installed game failed: $(cat "$tmp/out")"
scene() { grep -A1 '"scene"' "$1" | grep -o '"name": "[^"]*"'; }
[ "$(scene "$tmp/start.json")" = '"name": "Start Menu"' ] || fail "did not start in Start Menu: $(head -c 300 "$tmp/start.json")"
[ "$(scene "$tmp/over.json")" = '"name": "Game Over"' ] || fail "the game did not end: $(head -c 300 "$tmp/over.json")"
[ -s "$tmp/data/playerInfo.dat" ] || fail "no save file written"
saved=$("$game" save-show "$tmp/data/playerInfo.dat")
grep -Eq '"highScore": *[1-9]' <<<"$saved" || fail "the save holds no score: $saved"

cp "$game" "$tmp/lonely"
if "$tmp/lonely" --headless --frames 1 >"$tmp/out" 2>&1; then fail "a binary without its data ran"; fi
grep -q "cannot find the game's data" "$tmp/out" || fail "no clear message without data: $(cat "$tmp/out")"
echo "ok"
