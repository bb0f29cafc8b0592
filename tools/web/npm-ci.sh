#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the browser tests' npm packages into FOLDER/node_modules exactly
# as web/package-lock.json pins them, with no install scripts: puppeteer-core
# drives the system's browsers and downloads none. Runs npm ci again only
# when the lockfile has changed since the last install.
# Usage: npm-ci.sh FOLDER
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
web=$(cd "$(dirname "$0")/../../web" && pwd)
folder=$1
mkdir -p "$folder"
if [ -d "$folder/node_modules" ] && cmp -s "$web/package-lock.json" "$folder/package-lock.json"; then
  echo "npm-ci: $folder/node_modules is up to date with the lockfile"
  exit 0
fi
command -v npm >/dev/null || { echo "npm-ci: no npm; ./dev.sh test or ./dev.sh web installs it (tools/web/npm-deps.txt)" >&2; exit 1; }
cp "$web/package.json" "$web/package-lock.json" "$folder/"
cd "$folder"
npm ci --ignore-scripts --no-audit --no-fund
