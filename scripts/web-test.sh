#!/usr/bin/env bash
# Runs the browser tests (tests/web) against the page in build-web/, in the machine's own Chromium
# driven by playwright-core. playwright-core is installed from its lock file into build-web/npm and
# kept there until the lock file changes; it never downloads a browser of its own.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
npmdir="$root/build-web/npm"
if [ ! -f "$root/build-web/index.html" ]; then
  echo "web-test: no page in build-web/ (make web builds it)" >&2
  exit 1
fi
if ! cmp -s "$root/tests/web/package-lock.json" "$npmdir/package-lock.json" || [ ! -d "$npmdir/node_modules/playwright-core" ]; then
  rm -rf "$npmdir"
  mkdir -p "$npmdir"
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$npmdir/"
  (cd "$npmdir" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

[ -n "${TB_WEB_TEST_ONLY_INSTALL:-}" ] && exit 0

export TB_WEB_DIR="$root/build-web"
export TB_PLAYWRIGHT="$npmdir/node_modules/playwright-core/index.mjs"
cd "$root"
exec node --test --test-concurrency="${TB_WEB_TEST_JOBS:-2}" tests/web/*.test.mjs
