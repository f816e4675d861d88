#!/bin/sh
# Renders the web app's PNG icons from their SVGs in web/icons/ with headless Chromium, then scales them
# with ImageMagick. The PNGs are committed; run this again after changing either SVG.
set -eu
cd "$(dirname "$0")/../../web/icons"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
sandbox=
[ "$(id -u)" -ne 0 ] || sandbox=--no-sandbox
for name in icon icon-maskable; do
    chromium --headless --disable-gpu $sandbox --user-data-dir="$profile" --hide-scrollbars \
        --default-background-color=00000000 --window-size=512,512 \
        --screenshot="$profile/$name.png" "file://$PWD/$name.svg" 2>/dev/null
done
convert "$profile/icon.png" -strip icon-512.png
convert "$profile/icon.png" -filter Lanczos -resize 192x192 -strip icon-192.png
convert "$profile/icon-maskable.png" -strip icon-maskable-512.png
