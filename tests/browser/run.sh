#!/usr/bin/env bash
# The browser test as CTest runs it: puppeteer-core from the lockfile (installed here once,
# again when the lockfile changes; it downloads no browser), then the test on SITE_DIR.
#   usage: tests/browser/run.sh SITE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$1
cd "$here"
stamp=node_modules/.package-lock.json
if [ ! -f "$stamp" ] || ! cmp -s <(sha256sum < package-lock.json) node_modules/.marblefall-lock-sum; then
  # Several test runs may start at once (ctest -j): one installs, the others wait for it.
  exec 9> "$here/.npm-install.lock"
  flock 9
  if [ ! -f "$stamp" ] || ! cmp -s <(sha256sum < package-lock.json) node_modules/.marblefall-lock-sum; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error > /dev/null
    sha256sum < package-lock.json > node_modules/.marblefall-lock-sum
  fi
  flock -u 9
fi
exec node browser_test.mjs "$site"
