#!/usr/bin/env bash
# Prints what a Windows program imports, one "dll function" per line, sorted,
# DLL names in lower case. Usage: list_imports.sh OBJDUMP PROGRAM
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 OBJDUMP PROGRAM" >&2; exit 2; }
"$1" -p "$2" | awk '
  /^\tDLL Name: / { dll = tolower($3); next }
  /^$/ { dll = "" }
  dll != "" && /^\t[0-9a-f]+\t +[0-9]+  [A-Za-z_]/ { print dll, $3 }
' | LC_ALL=C sort -u
