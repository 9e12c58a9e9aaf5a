#!/usr/bin/env bash
# Checks jwc-render's pictures with programs that did not make them: every
# golden picture is well-formed XML and renders with librsvg, and in the
# rendered solids picture the pixels inside known filled solids have the
# solids' colours while a ring's hole and the gaps between solids stay white.
# A generated file with every line kind and random texts must give a picture
# that parses and renders as well, and so must pictures drawn layer by layer. The solids picture written as PDF shows the
# same pixels once poppler rasterises it. In the picture of a host's coordinate file
# drawn at 1:200 (when ../shared/samples is there), its three large texts
# cover their boxes, worked out by hand from the file: 20 mm characters at
# 1:200 are 4000 high, and each text is as long as its vector.
# Usage: render_check.sh JWC_RENDER JWC_GENERATE GOLDEN_DIR [SAMPLES_DIR]
set -euo pipefail
render=$1
generate=$2
golden=$3
samples=${4:-}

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

# Layers as Inkscape layers: the namespace declared, names with markup
# characters escaped, so that an XML parser and librsvg take the picture.
printf 'lg1\r\nlgn A&B\r\nly2\r\nlyn <x> "y" '"'"'z'"'"'&\r\n 0 0 10 0\r\nlg0\r\nly0\r\nci 5 5 2\r\n' \
  >"$work/named.txt"
"$render" "$work/named.txt" "$work/named.svg" --layers
"$render" "$work/generated.txt" "$work/generated-layers.svg" --layers 2>/dev/null
for svg in named generated-layers; do
  if xmllint --noout "$work/$svg.svg" && rsvg-convert "$work/$svg.svg" -o "$work/$svg.png"; then
    echo "ok: the picture $svg drawn with --layers parses and renders"
  else
    echo "FAIL: the picture $svg drawn with --layers does not parse or render"
    failed=1
  fi
done

# The frame of a picture, to place drawing coordinates on pixels.
frame_of() {  # svg
  read -r vx vy vw _ < <(sed -n 's/.*viewBox="\([^"]*\)".*/\1/p' "$1")
  width=$(sed -n 's/.*<svg[^>]* width="\([0-9]*\)".*/\1/p' "$1")
}
pixel_x() { awk -v x="$1" -v vx="$vx" -v vw="$vw" -v w="$width" 'BEGIN { printf "%d", (x - vx) * w / vw }'; }
pixel_y() { awk -v y="$1" -v vy="$vy" -v vw="$vw" -v w="$width" 'BEGIN { printf "%d", (-y - vy) * w / vw }'; }

"$render" "$golden/solids.txt" "$work/solids.svg"
rsvg-convert "$work/solids.svg" -o "$work/solids.png"
frame_of "$work/solids.svg"

picture=$work/solids.png
expect_pixel() {  # drawing x, drawing y, expected r,g,b, what
  local px py got
  px=$(pixel_x "$1")
  py=$(pixel_y "$2")
  got=$(convert "$picture" -format "%[fx:int(255*p{$px,$py}.r)],%[fx:int(255*p{$px,$py}.g)],%[fx:int(255*p{$px,$py}.b)]" info:)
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

# The same picture as PDF, rasterised by poppler at 96 pixels to the inch
# (one pixel per pixel of the SVG picture).
if command -v pdftoppm >/dev/null; then
  "$render" "$golden/solids.txt" "$work/solids.pdf"
  pdftoppm -r 96 -singlefile -png "$work/solids.pdf" "$work/solids-pdf"
  picture=$work/solids-pdf.png
  expect_pixel 20 20 255,0,0 "PDF: four-point solid in its own colour"
  expect_pixel 45 160 0,0,255 "PDF: ring"
  expect_pixel 30 160 255,255,255 "PDF: hole of the ring"
else
  echo "skipped: pdftoppm is missing (scripts/setup installs poppler-utils): the PDF is not rasterised"
fi

# Share of the pixels in a box of the sample's picture that are not white.
expect_ink() {  # x1, y1, x2, y2 (drawing), what
  local left top right bottom ink
  left=$(pixel_x "$1")
  right=$(pixel_x "$3")
  top=$(pixel_y "$4")
  bottom=$(pixel_y "$2")
  ink=$(convert "$work/sample.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
    -colorspace gray -format "%[fx:1-mean]" info:)
  if awk -v ink="$ink" 'BEGIN { exit !(ink > 0.03) }'; then
    echo "ok: $5 covers $ink of its box"
  else
    echo "FAIL: $5 covers only $ink of its box"
    failed=1
  fi
}

sample="$samples/host-coordinate-file-2.cp932.txt"
if [[ -f $sample ]]; then
  "$render" "$sample" "$work/sample.svg"
  rsvg-convert "$work/sample.svg" -o "$work/sample.png"
  frame_of "$work/sample.svg"
  expect_ink -43892.39 -13741.07 -3892.39 -9741.07 "the text べランダのあるデータ"
  expect_ink 26131.80 -18709.01 54131.80 -14709.01 "the text （測定面４ｍ）"
  expect_ink 13120.55 -13741.07 69120.55 -9741.07 "the text 門型データ・斜壁のあるデータ"
else
  echo "skipped: no ../shared/samples beside the repository: the host's texts are not rasterised"
fi
exit $failed
