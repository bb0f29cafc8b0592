#!/usr/bin/env bash
# Installs the Debian packages of the lists in tools/deps/ that are not yet
# installed. Safe to run again.
#   install-deps.sh            every list: what the whole test suite needs
#   install-deps.sh product    only what building and running the program needs
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ $# -gt 0 ]; then
  lists=()
  for name in "$@"; do lists+=("$here/deps/$name.txt"); done
else
  lists=("$here"/deps/*.txt)
fi

mapfile -t wanted < <(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number texts must not depend on the locale; the tests prove it under a
# locale whose decimal separator is ",".
if printf '%s\n' "${wanted[@]}" | grep -qx locales && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
