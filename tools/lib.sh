# SPDX-License-Identifier: GPL-3.0-or-later
# Shell functions that the project's scripts share; sourced, never run:
#   . "$root/tools/lib.sh"

# Runs a command as root: as it is when we are root, else through sudo, so
# that every command works for root and for a user with sudo alike.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Prints the absolute path of the one file among the paths given (a glob's
# expansion), or fails naming what it found: a build that should make one
# file made none, or left an older one beside it.
#   deb=$(the_one_file "package" "$build"/orbisan_*.deb)
the_one_file() {
  local what=$1
  shift
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "expected one $what, found: $*" >&2
    return 1
  fi
  echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
