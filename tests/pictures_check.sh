#!/usr/bin/env bash
# The README's pictures are what the renderer and the conversion make of
# demo/ today: draws them again and compares them with docs/ byte for
# byte. When they differ, run scripts/pictures, look at the new pictures and
# commit them.
# Usage: pictures_check.sh JWC_RENDER JWC_CONVERT SOURCE_DIR
set -euo pipefail
render=$1
convert=$2
source=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source/demo/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"
"$render" "$work/JWC_TEMP.TXT" "$work/demo-before.svg"
"$convert" "$work/JWC_TEMP.TXT" >/dev/null 2>&1
"$render" "$work/JWC_TEMP.TXT" "$work/demo-after.svg"
"$render" "$source/demo/plan-1-100.txt" "$work/plan-1-100.svg"

failed=0
for picture in demo-before.svg demo-after.svg plan-1-100.svg; do
  if cmp -s "$work/$picture" "$source/docs/$picture"; then
    echo "ok: docs/$picture is up to date"
  else
    echo "FAIL: docs/$picture is out of date; run scripts/pictures"
    failed=1
  fi
done
exit $failed
