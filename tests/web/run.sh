#!/usr/bin/env bash
# Builds the browser site (scripts/web.sh) and plays it in headless Chromium: tests/web/site.test.mjs,
# under node's test runner. Installs Chromium, Node.js and npm when missing, and the test's own npm
# packages from package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ -n "${JUGGLE_CHROMIUM:-}" ] || command -v chromium >/dev/null || missing+=(chromium)
if ((${#missing[@]})); then
  echo "web test: installing ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
[ "${JUGGLE_WEB_BUILT:-0}" = 1 ] || scripts/web.sh
node --test tests/web/site.test.mjs
