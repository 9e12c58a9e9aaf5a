#!/usr/bin/env bash
# Fails unless a shared library exports exactly the functions that its C
# header declares (the lines that begin with SE2ARC_API): no function of the
# header missing, nothing of the implementation (C++ symbols, the static
# runtime) exported beside them.
# Usage: check_exports.sh OBJDUMP LIBRARY HEADER
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 OBJDUMP LIBRARY HEADER" >&2; exit 2; }
objdump=$1 library=$2 header=$3

declared=$(grep '^SE2ARC_API' "$header" | grep -o 'se2arc_[a-z0-9_]*(' | tr -d '(' | LC_ALL=C sort -u)
[[ -n $declared ]] || { echo "no functions declared in $header" >&2; exit 1; }

if [[ $library == *.dll ]]; then
  # The export table's name list: "\t[   3] se2arc_close".
  exported=$("$objdump" -p "$library" | awk '
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^\t\[ *[0-9]+\] / { print $3; next }
    names && /^$/ { names = 0 }')
else
  # The dynamic symbols the library defines.
  exported=$("$objdump" -T "$library" | awk '$2 ~ /g/ && $4 != "*UND*" { print $NF }')
fi
exported=$(echo "$exported" | LC_ALL=C sort -u)
[[ -n $exported ]] || { echo "no exports read from $library" >&2; exit 1; }

missing=$(LC_ALL=C comm -23 <(echo "$declared") <(echo "$exported"))
extra=$(LC_ALL=C comm -13 <(echo "$declared") <(echo "$exported"))
status=0
if [[ -n $missing ]]; then
  echo "declared in $header but not exported:"
  echo "$missing" | sed 's/^/  /'
  status=1
fi
if [[ -n $extra ]]; then
  echo "exported but not declared in $header:"
  echo "$extra" | sed 's/^/  /'
  status=1
fi
[[ $status -eq 0 ]] && echo "$(echo "$exported" | wc -l) exports, exactly the header's functions"
exit $status
