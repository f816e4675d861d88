#!/usr/bin/env bash
# Builds Juggle for the browser into build/web/ (juggle.js, juggle.wasm, juggle.data and the page of web/).
#   scripts/web.sh                 install what is missing, build the libraries once, build the site
#   scripts/web.sh --serve [PORT]  serve build/web on 127.0.0.1 (default 8080)
#   scripts/web.sh --bench         also build the frame benchmark for the browser (build/web-bench/)
# The libraries the game links (SDL2 and its image, font and sound parts, FreeType, Box2D, SQLite,
# libqrencode, nlohmann-json) are built from Debian's own sources with Emscripten, into
# build/web-deps/prefix; each is rebuilt only when what it is built from changes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=build
port=8080
case "${1:-}" in
  "") ;;
  --serve) mode=serve; port=${2:-8080} ;;
  --bench) mode=bench ;;
  -h|--help) sed -n '2,5p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac
# SQLite's configure and the compiler flags below take the source path as words.
case "$root" in
  *[[:space:]]*) echo "web.sh: the browser build cannot be made in a folder whose path has a space ($root); clone it elsewhere" >&2; exit 1 ;;
esac

if [ "$mode" = serve ]; then
  if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "web.sh: '$port' is not a port number" >&2
    exit 2
  fi
  [ -f build/web/index.html ] || { echo "web.sh: build/web is not built yet; run scripts/web.sh first" >&2; exit 1; }
  echo "Serving build/web at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$root/build/web" "$port"
fi

jobs=${JUGGLE_WEB_JOBS:-$(nproc)}
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- what is installed: the toolchain, and Debian's source packages -------------------------------
scripts/setup.sh
tools=(emscripten node-acorn python3 tcl xz-utils bzip2 cmake make fonts-dejavu-core fonts-comfortaa)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "web.sh: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Emscripten's optimizer is a Node program that needs acorn, which Debian keeps in its own module folder.
acorn_dir=$(dpkg -L node-acorn | grep -m1 '/acorn$' || true)
if [ -n "$acorn_dir" ]; then export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"; fi
src_list=/etc/apt/sources.list.d/juggle-web-src.sources
# Source packages, by the name apt knows them; each is fetched once into build/web-deps/src.
sources=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3 qrencode nlohmann-json3)
deps=$root/build/web-deps
mkdir -p "$deps/src" "$deps/prefix"

need_fetch=()
for s in "${sources[@]}"; do
  compgen -G "$deps/src/${s}_*.orig.tar.*" >/dev/null || need_fetch+=("$s")
done
if ((${#need_fetch[@]})); then
  if ! apt-get source --download-only --print-uris "${need_fetch[0]}" >/dev/null 2>&1; then
    # A deb-src entry for bookworm at the same mirror as the existing Debian entry.
    uris=""
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      uris=$(awk 'BEGIN{RS=""} /Suites:[^\n]*bookworm( |\n|$)/ && /Types:[^\n]*deb/ {
                    if (match($0, /URIs:[^\n]*/)) { print substr($0, RSTART+6, RLENGTH-6); exit } }' \
               /etc/apt/sources.list.d/debian.sources | xargs)
    fi
    if [ -z "$uris" ] && [ -f /etc/apt/sources.list ]; then
      uris=$(awk '$1=="deb" && $3=="bookworm" {print $2; exit}' /etc/apt/sources.list)
    fi
    [ -n "$uris" ] || { echo "web.sh: no Debian bookworm entry in the apt sources to take the mirror from" >&2; exit 1; }
    echo "web.sh: adding a deb-src entry for bookworm at $uris"
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uris" | $sudo tee "$src_list" >/dev/null
    $sudo apt-get update -qq
  fi
  # Only the upstream tarballs are used; a missing Debian part (a mirror between releases) is no loss.
  (cd "$deps/src" && apt-get source --download-only -qq "${need_fetch[@]}" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
  for s in "${need_fetch[@]}"; do
    compgen -G "$deps/src/${s}_*.orig.tar.*" >/dev/null || { echo "web.sh: could not fetch the source of $s" >&2; exit 1; }
  done
fi

# --- the libraries ---------------------------------------------------------------------------------
prefix=$deps/prefix
em_version=$(emcc --version 2>/dev/null | head -1)

# unpack NAME: the source tree of package NAME, fresh, in $deps/tree/NAME; prints its folder.
unpack() {
  local tarball
  tarball=$(ls "$deps/src/${1}_"*.orig.tar.* | head -1)
  rm -rf "$deps/tree/$1"
  mkdir -p "$deps/tree/$1"
  tar -xf "$tarball" -C "$deps/tree/$1" --strip-components=1
  echo "$deps/tree/$1"
}

# built NAME KEY: true when NAME was built before from the same key (sources, flags, compiler).
built() { [ -f "$prefix/.built-$1" ] && [ "$(cat "$prefix/.built-$1")" = "$2" ]; }
mark() { echo "$2" >"$prefix/.built-$1"; }

# cmake_lib NAME FLAGS...: configure, build and install a CMake project for the browser.
cmake_lib() {
  local name=$1; shift
  local key
  key="$(ls "$deps/src/${name}_"*.orig.tar.* | xargs -n1 basename) $em_version $*"
  if built "$name" "$key"; then return; fi
  echo "web.sh: building $name for the browser"
  local started=$SECONDS tree
  tree=$(unpack "$name")
  # Configure checks recorded for this very source and compiler are taken as they are (see the file).
  local checks=() recorded=cmake/web/$name-checks.cmake
  if [ -f "$recorded" ] && head -1 "$recorded" | grep -qxF "# For: $(ls "$deps/src/${name}_"*.orig.tar.* | xargs -n1 basename | head -1) with emcc $(emcc -dumpversion)"; then
    checks=(-C "$root/$recorded")
  fi
  emcmake cmake "${checks[@]}" -S "$tree" -B "$tree/_build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$tree/_configure.log" 2>&1 \
    || { tail -n 40 "$tree/_configure.log" >&2; exit 1; }
  cmake --build "$tree/_build" -j "$jobs" >"$tree/_build.log" 2>&1 || { tail -n 40 "$tree/_build.log" >&2; exit 1; }
  cmake --install "$tree/_build" >/dev/null
  rm -rf "$tree"
  mark "$name" "$key"
  echo "web.sh: $name built in $((SECONDS - started)) s"
}

# Only what the game uses: the video, audio, events and timers of SDL, drawn through WebGL.
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
  -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_FILE=ON -DSDL_LOADSO=OFF
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
# Pictures are SVG (SDL_image's own reader); fonts are plain FreeType; sounds are the game's own PCM.
cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_lib qrencode -DWITH_TOOLS=NO -DWITH_TESTS=NO -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_Iconv=ON
cmake_lib nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON

# SQLite's source tree makes its one-file form with native tools (and tclsh); that file is built here.
sqlite_flags="-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0"
sqlite_key="$(ls "$deps/src/sqlite3_"*.orig.tar.* | xargs -n1 basename) $em_version $sqlite_flags"
if ! built sqlite3 "$sqlite_key"; then
  echo "web.sh: building sqlite3 for the browser"
  started=$SECONDS
  tree=$(unpack sqlite3)
  mkdir -p "$tree/_native"
  (cd "$tree/_native" && ../configure --disable-tcl >"$tree/_configure.log" 2>&1 && make sqlite3.c >"$tree/_build.log" 2>&1) \
    || { tail -n 40 "$tree/_configure.log" "$tree/_build.log" >&2; exit 1; }
  # shellcheck disable=SC2086
  emcc $sqlite_flags -c "$tree/_native/sqlite3.c" -o "$tree/sqlite3.o"
  mkdir -p "$prefix/include" "$prefix/lib"
  emar rcs "$prefix/lib/libsqlite3.a" "$tree/sqlite3.o"
  cp "$tree/_native/sqlite3.h" "$tree/_native/sqlite3ext.h" "$prefix/include/"
  rm -rf "$tree"
  mark sqlite3 "$sqlite_key"
  echo "web.sh: sqlite3 built in $((SECONDS - started)) s"
fi

# --- the game ----------------------------------------------------------------------------------------
# The fonts the scenes name, and the one texts fall back to, from Debian's font packages.
fonts=$root/build/web-deps/fonts
mkdir -p "$fonts"
for f in Comfortaa-Regular.ttf Comfortaa-Bold.ttf DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  file=$(dpkg -L fonts-comfortaa fonts-dejavu-core | grep -m1 "/$f\$" || true)
  [ -n "$file" ] || { echo "web.sh: no font file $f" >&2; exit 1; }
  cmp -s "$file" "$fonts/$f" || cp "$file" "$fonts/$f"
done

build=$root/build/web-build
echo "web.sh: building the game for the browser"
started=$SECONDS
PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH="" emcmake cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DJUGGLE_TESTS=OFF -DJUGGLE_BENCH=OFF \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DJUGGLE_WEB_FONTS="$fonts" \
  "-DCMAKE_CXX_FLAGS=-sDISABLE_EXCEPTION_CATCHING=0 -include $root/engine/platform/web/FloatChars.hpp" >"$build.configure.log" 2>&1 \
  || { tail -n 40 "$build.configure.log" >&2; exit 1; }
targets=(juggle_web)
if [ "$mode" = bench ]; then targets+=(juggle_web_bench); fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
echo "web.sh: game built in $((SECONDS - started)) s"

# The site: the program, its packed data and the page, with the service worker's cache named after
# this build so that a new build replaces what browsers keep offline.
site=$root/build/web
rm -rf "$site"
mkdir -p "$site"
cp "$build/site/juggle.js" "$build/site/juggle.wasm" "$build/site/juggle.data" "$site/"
if [ -d web ]; then cp -R web/. "$site/"; fi
build_id=$(cd "$site" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 sha1sum | sha1sum | cut -c1-12)
if [ -f "$site/sw.js" ]; then sed -i "s/__JUGGLE_BUILD_ID__/$build_id/g" "$site/sw.js"; fi
echo "web.sh: wrote build/web (build $build_id); scripts/web.sh --serve serves it"

if [ "$mode" = bench ]; then
  rm -rf build/web-bench
  mkdir -p build/web-bench
  cp "$build"/bench/frame_cost.js "$build"/bench/frame_cost.wasm "$build"/bench/frame_cost.data build/web-bench/
  cp bench/FrameCost.html build/web-bench/frame_cost.html
  cmake --preset default >/dev/null
  cmake --build --preset default --target frame_cost >/dev/null
  echo "web.sh: the browser's frame cost: serve build/web-bench and open frame_cost.html (one line on the console);"
  echo "        natively: build/default/bench/frame_cost"
  build/default/bench/frame_cost
fi
