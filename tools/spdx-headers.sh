#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later", as a
# comment, at the top of every source and script file that lacks it: first
# in the file, or second after a #! line. With --check it changes nothing,
# names every file that lacks the line and fails if there is one.
#
# Counted: C and C++ sources and headers (.c .cpp .h), CMake files
# (CMakeLists.txt, .cmake), shell and Python scripts (.sh .py), the Makefile,
# the web page's script, style and HTML (.js .mjs .css .html), and every
# other file that starts with #! (dev.sh, .ci/run). Not counted:
# data and documents (images, the fuzz corpus and dictionary, the desktop
# entry, the AppStream, changelog and manual page templates, Markdown, the
# dependency lists) and generated files, which stay in build folders.
#
# Usage: spdx-headers.sh [--check]
set -Eeuo pipefail
trap 'echo "${0##*/}: line $LINENO failed with status $?: $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
check=0
[ "${1:-}" = --check ] && check=1

# The tracked files of a checkout; in a tree without git (an unpacked
# tarball), every file outside build folders, CMake's or anyone else's.
list_files() {
  local files
  if [ -e .git ] && files=$(git ls-files 2>/dev/null); then
    printf '%s\n' "$files"
    return
  fi
  local prune=(-path ./.git -o -path './build*' -o -path ./out -o -name __pycache__)
  local tree
  while IFS= read -r tree; do prune+=(-o -path "$tree"); done < <(find . -name CMakeCache.txt -printf '%h\n')
  find . \( "${prune[@]}" \) -prune -o -type f -print | sed 's|^\./||' | sort
}

scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
missing=0
added=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  first= second=
  { IFS= read -r first || true; IFS= read -r second || true; } <"$file" 2>/dev/null
  # The comment that starts the line in this file; none if it is not counted.
  comment= closing=
  case $file in
    fuzz/corpus/*) ;;
    *.c | *.cpp | *.h | *.js | *.mjs) comment=// ;;
    *.css) comment='/*' closing=' */' ;;
    *.html) comment='<!--' closing=' -->' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | Makefile) comment=# ;;
    *) [[ $first != '#!'* ]] || comment=# ;;
  esac
  [ -n "$comment" ] || continue
  line="$comment $tag$closing"
  at=1 found=$first
  if [[ $first == '#!'* ]]; then at=2 found=$second; fi
  [ "$found" != "$line" ] || continue
  if [ "$check" -eq 1 ]; then
    echo "$file: no \"$line\" at line $at" >&2
    missing=$((missing + 1))
    continue
  fi
  # Written back into the same file, which keeps its mode.
  awk -v line="$line" -v at="$at" 'NR == at { print line } { print } END { if (NR < at) print line }' \
    "$file" >"$scratch"
  cat "$scratch" >"$file"
  added=$((added + 1))
done < <(list_files)

if [ "$check" -eq 1 ]; then
  [ "$missing" -eq 0 ] || { echo "spdx-headers: $missing files lack the licence line; tools/spdx-headers.sh adds it" >&2; exit 1; }
  echo "spdx-headers: every source and script file carries \"$tag\""
else
  echo "spdx-headers: added the licence line to $added files"
fi
