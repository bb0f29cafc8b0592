#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages of the lists in tools/deps/ that are not yet
# installed. Safe to run again.
#   install-deps.sh            every list: what the whole test suite needs,
#                              npm included where none is on the PATH
#   install-deps.sh product    only what building and running the program needs
#   install-deps.sh FILE.txt   a list kept elsewhere (tools/arm64/deps.txt)
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

if [ $# -gt 0 ]; then
  lists=()
  for name in "$@"; do
    if [[ $name == *.txt ]]; then lists+=("$name"); else lists+=("$here/deps/$name.txt"); fi
  done
else
  lists=("$here"/deps/*.txt)
  # npm installs the page's browser tests' packages. It has a list of its
  # own, taken only where no npm is on the PATH: a node from elsewhere brings
  # its own, and Debian's npm package would conflict with it.
  command -v npm >/dev/null 2>&1 || lists+=("$here/web/npm-deps.txt")
fi

mapfile -t wanted < <(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
# A name without ":arch" means this machine's architecture, or "all". Once
# another architecture is added (./dev.sh arm64), dpkg also reports a
# library's twin of that architecture under the bare name.
native=$(dpkg --print-architecture)
installed() {
  local arch=${1#*:}
  [ "$arch" != "$1" ] || arch=$native
  dpkg-query -W -f='${Architecture} ${Status}\n' "$1" 2>/dev/null | grep -qE "^($arch|all) install ok installed$"
}
missing=()
for pkg in "${wanted[@]}"; do
  installed "$pkg" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number texts must not depend on the locale; the tests prove it under a
# locale whose decimal separator is ",". It is enabled in /etc/locale.gen, so
# that an upgrade of the C library, which rebuilds every locale from that
# list, keeps it.
if printf '%s\n' "${wanted[@]}" | grep -qx locales && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if grep -q '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    as_root sed -i 's/^# *de_DE\.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  elif ! grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen
fi
