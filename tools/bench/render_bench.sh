#!/usr/bin/env bash
# jwc-render on a generated transfer file of 1,000,000 entities (10 %
# circumference solids): wall time, CPU time and peak memory (GNU time), the
# size of the picture, and jwc-info on the same file. Each figure is the
# median of RUNS runs (default 7). Then the time a browser takes to show the
# picture: headless Chromium's screenshot of the pictures of 100,000 and
# 1,000,000 entities (the median of BROWSER_RUNS runs, default 3; skipped
# with a message where Chromium is missing), beside rsvg-convert on the
# smaller one. Give the build folder of another version to compare.
# Usage: tools/bench/render_bench.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/bench/runs.sh

build=${1:-build/native}
entities=${ENTITIES:-1000000}
generate="$build/tools/generate/jwc-generate"
render="$build/tools/render/jwc-render"
info="$build/tools/render/jwc-info"
bench_setup render_bench "$generate" "$render" "$info"

input="$work/JWC_TEMP.TXT"
generate_input "$generate" "$entities" "$input"
bytes=$(stat -c %s "$input")

read -r rs rk rc < <(median_of_runs "$render" "$input" "$work/out.svg")
read -r is ik ic < <(median_of_runs "$info" "$input")
svg_bytes=$(stat -c %s "$work/out.svg")

awk -v bytes="$bytes" -v svg="$svg_bytes" -v e="$entities" \
    -v rs="$rs" -v rk="$rk" -v rc="$rc" -v is="$is" -v ik="$ik" -v ic="$ic" 'BEGIN {
  printf "input: %d entities, %.1f MB\n", e, bytes / 1e6
  printf "jwc-render: %6.3f s wall  %6.2f s cpu  peak %7.1f MB  picture %.1f MB\n",
         rs, rc, rk / 1024, svg / 1e6
  printf "jwc-info:   %6.3f s wall  %6.2f s cpu  peak %7.1f MB\n", is, ic, ik / 1024
}'

browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
  echo "browser: skipped, no chromium (Debian's package chromium)"
  exit 0
fi
# Seconds from starting a headless Chromium to its screenshot of the picture,
# the median of BROWSER_RUNS runs; "timeout" when one run takes over 600 s.
browser_seconds() {  # svg
  local runs=${BROWSER_RUNS:-3} run start end
  : >"$work/browser"
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    if ! timeout 600 "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
      --user-data-dir="$work/profile" --window-size=1024,1024 \
      --screenshot="$work/screenshot.png" "file://$1" >/dev/null 2>&1; then
      echo timeout
      return
    fi
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", e - s }' >>"$work/browser"
  done
  sort -g "$work/browser" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
for count in 100000 1000000; do
  generate_input "$generate" "$count" "$work/browser.txt"
  "$render" "$work/browser.txt" "$work/browser.svg" 2>/dev/null
  printf "chromium, %d entities (picture %.1f MB): %s s\n" "$count" \
    "$(($(stat -c %s "$work/browser.svg") / 100000))e-1" "$(browser_seconds "$work/browser.svg")"
  if ((count == 100000)) && command -v rsvg-convert >/dev/null; then
    start=$EPOCHREALTIME
    rsvg-convert "$work/browser.svg" -o "$work/browser.png"
    awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "rsvg-convert, 100000 entities: %.2f s\n", e - s }'
  fi
done
