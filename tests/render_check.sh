#!/usr/bin/env bash
# Checks jwc-render's pictures with programs that did not make them: every
# golden picture is well-formed XML and renders with librsvg, and in the
# rendered solids picture the pixels inside known filled solids have the
# solids' colours while a ring's hole and the gaps between solids stay white.
# A generated file with every line kind and random texts must give a picture
# that parses and renders as well.
# Usage: render_check.sh JWC_RENDER JWC_GENERATE GOLDEN_DIR
set -euo pipefail
render=$1
generate=$2
golden=$3

for tool in xmllint rsvg-convert convert; do
  command -v "$tool" >/dev/null || { echo "render_check: $tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

for svg in "$golden"/*.svg; do
  if ! xmllint --noout "$svg" || ! rsvg-convert "$svg" -o "$work/golden.png"; then
    echo "FAIL: $svg does not parse or render"
    failed=1
  fi
done

"$generate" --seed 3 --entities 20000 --solids 0.2 "$work/generated.txt"
"$render" "$work/generated.txt" "$work/generated.svg" 2>/dev/null
if xmllint --noout "$work/generated.svg" && rsvg-convert "$work/generated.svg" -o "$work/generated.png"; then
  echo "ok: a generated file of 20000 entities parses and renders"
else
  echo "FAIL: the picture of a generated file does not parse or render"
  failed=1
fi

"$render" "$golden/solids.txt" "$work/solids.svg"
rsvg-convert "$work/solids.svg" -o "$work/solids.png"

# The frame of the picture, to place drawing coordinates on pixels.
read -r vx vy vw _ < <(sed -n 's/.*viewBox="\([^"]*\)".*/\1/p' "$work/solids.svg")
width=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$work/solids.svg")

expect_pixel() {  # drawing x, drawing y, expected r,g,b, what
  local px py got
  px=$(awk -v x="$1" -v vx="$vx" -v vw="$vw" -v w="$width" 'BEGIN { printf "%d", (x - vx) * w / vw }')
  py=$(awk -v y="$2" -v vy="$vy" -v vw="$vw" -v w="$width" 'BEGIN { printf "%d", (-y - vy) * w / vw }')
  got=$(convert "$work/solids.png" -format "%[fx:int(255*p{$px,$py}.r)],%[fx:int(255*p{$px,$py}.g)],%[fx:int(255*p{$px,$py}.b)]" info:)
  if [[ $got == "$3" ]]; then
    echo "ok: $4 at ($1, $2) is $got"
  else
    echo "FAIL: $4 at ($1, $2): expected $3, got $got"
    failed=1
  fi
}

expect_pixel 20 20 255,0,0 "four-point solid in its own colour"
expect_pixel 70 15 0,192,0 "three-point solid in line colour 3"
expect_pixel 45 20 255,255,255 "gap between two solids"
expect_pixel 30 100 0,255,0 "whole disc"
expect_pixel 90 110 0,255,0 "inside the quarter sector"
expect_pixel 70 90 255,255,255 "outside the quarter sector"
expect_pixel 45 160 0,0,255 "ring"
expect_pixel 30 160 255,255,255 "hole of the ring"
expect_pixel 195 160 0,0,255 "band of a whole circumference solid"
expect_pixel 180 160 255,255,255 "inside that band"
exit $failed
