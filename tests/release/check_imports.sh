#!/usr/bin/env bash
# Fails when a Windows program imports a function that the reviewed list does
# not hold: every import is a choice checked against what Windows 7 provides.
# Usage: check_imports.sh OBJDUMP PROGRAM LIST
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 OBJDUMP PROGRAM LIST" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

imported=$("$here/list_imports.sh" "$1" "$2")
[[ -n $imported ]] || { echo "no imports read from $2" >&2; exit 1; }
reviewed=$(grep -v -e '^#' -e '^$' "$3" | LC_ALL=C sort -u)

unreviewed=$(LC_ALL=C comm -23 <(echo "$imported") <(echo "$reviewed"))
unused=$(LC_ALL=C comm -13 <(echo "$imported") <(echo "$reviewed"))
if [[ -n $unused ]]; then
  echo "listed but no longer imported (may leave the list):"
  echo "$unused" | sed 's/^/  /'
fi
if [[ -n $unreviewed ]]; then
  echo "imported but not on the reviewed list $3:"
  echo "$unreviewed" | sed 's/^/  /'
  echo "check that Windows 7 provides each one, then add it to the list"
  exit 1
fi
echo "$(echo "$imported" | wc -l) imports, all on the reviewed list"
