#!/usr/bin/env bash
# Makes the Debian package from the default build tree (built already by scripts/test.sh or play.sh)
# and checks it as a distribution would: the desktop entry, the AppStream metadata, lintian, that its
# dependencies resolve on this Debian, and that the packaged game plays a scripted game.
set -euo pipefail
umask 022  # the package's folders are the system's, open to every user whatever the caller's umask
cd "$(dirname "$0")/.."
build=build/default
cmake --build --preset default --target juggle juggle_dist >/dev/null
rm -f "$build"/juggle_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/juggle_*.deb)
echo "package: $deb"

desktop-file-validate dist/com.juggle.game.desktop
appstreamcli validate --no-net "$build/dist/com.juggle.game.metainfo.xml"
lintian --fail-on error,warning "$deb"
apt-get install --simulate --no-install-recommends "./$deb" >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/root"
printf 'wait 1.5\ntap Play Button\nwait 12\n' >"$tmp/game.script"
SDL_AUDIODRIVER=dummy "$tmp/root/usr/games/juggle" --headless --data-dir "$tmp/data" --script "$tmp/game.script" \
  --log "$tmp/log" >/dev/null
if ! grep -q "Lose Collider triggered" "$tmp/log" || ! [ -s "$tmp/data/playerInfo.dat" ]; then
  echo "package: the packaged game did not play a game to its end"
  exit 1
fi
echo "package: checked"
