#!/usr/bin/env bash
# jwc-render on generated transfer files of 100,000 and 1,000,000 entities
# (10 % circumference solids), and what a viewer then takes to show the
# picture: for this build and, when given, an older one beside it. For each
# build and size: jwc-render's wall time, CPU time and peak memory (GNU time;
# the median of RUNS runs, default 7), the picture's size and elements,
# rsvg-convert's time to draw it as PNG, jwc-render's own PNG of 2000 pixels
# and its PDF (wall time, CPU time and peak memory of one run each), and the
# time from starting a
# headless Chromium to its screenshot of it (the median of BROWSER_RUNS runs,
# default 3). A viewer that takes longer than LIMIT seconds (default 600) is
# stopped and reported as not finished. Then jwc-info on the larger file.
# Both builds draw the same input, made by this build's generator.
# Usage: tools/bench/render_bench.sh [OLDER_BUILD_DIR]
#   (this build: build/native, or BUILD; sizes: ENTITIES="100000 1000000")
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/bench/runs.sh

build=${BUILD:-build/native}
older=${1:-}
sizes=${ENTITIES:-100000 1000000}
limit=${LIMIT:-600}
generate="$build/tools/generate/jwc-generate"
info="$build/tools/render/jwc-info"
builds=()
[[ -n $older ]] && builds+=("$older")
builds+=("$build")
renders=()
for b in "${builds[@]}"; do renders+=("$b/tools/render/jwc-render"); done
bench_setup render_bench "$generate" "$info" "${renders[@]}"

rsvg=$(command -v rsvg-convert || true)
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $rsvg ]] || echo "rsvg-convert: skipped, missing (Debian's package librsvg2-bin)"
[[ -n $browser ]] || echo "chromium: skipped, missing (Debian's package chromium)"

# Seconds a command takes, or why there is no figure.
timed() {
  local start=$EPOCHREALTIME status=0
  timeout "$limit" "$@" >/dev/null 2>&1 || status=$?
  case $status in
    0) awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f s\n", e - s }' ;;
    124) echo "did not finish in $limit s" ;;
    *) echo "failed (exit code $status)" ;;
  esac
}

# Seconds from starting a headless Chromium to its screenshot of the picture,
# the median of BROWSER_RUNS runs; the runs stop at the first that does not
# finish.
browser_seconds() {  # svg
  local runs=${BROWSER_RUNS:-3} run result
  : >"$work/browser"
  for ((run = 0; run < runs; run++)); do
    result=$(timed "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars \
      --user-data-dir="$work/profile" --window-size=1024,1024 \
      --screenshot="$work/screenshot.png" "file://$1")
    if [[ $result != [0-9]* ]]; then
      echo "$result"
      return
    fi
    echo "${result% s}" >>"$work/browser"
  done
  sort -g "$work/browser" | awk '{ v[NR] = $1 } END { printf "%s s\n", v[int((NR + 1) / 2)] }'
}

input="$work/JWC_TEMP.TXT"
for entities in $sizes; do
  generate_input "$generate" "$entities" "$input"
  printf '\n%d entities, input %.1f MB\n' "$entities" "$(stat -c %s "$input")e-6"
  for b in "${builds[@]}"; do
    render="$b/tools/render/jwc-render"
    svg="$work/picture.svg"
    read -r rs rk rc < <(median_of_runs "$render" "$input" "$svg")
    printf '  %s\n' "$b"
    awk -v rs="$rs" -v rk="$rk" -v rc="$rc" -v bytes="$(stat -c %s "$svg")" \
      -v paths="$(grep -o '<path' "$svg" | wc -l)" -v texts="$(grep -o '<text' "$svg" | wc -l)" \
      'BEGIN {
        printf "    jwc-render:   %6.3f s wall  %6.2f s cpu  peak %7.1f MB\n", rs, rc, rk / 1024
        printf "    picture:      %.1f MB, %d <path>, %d <text>\n", bytes / 1e6, paths, texts
      }'
    if [[ -n $rsvg ]]; then
      printf '    rsvg-convert: %s\n' "$(timed "$rsvg" "$svg" -o "$work/picture.png")"
    fi
    for picture in png pdf; do
      read -r ps pk pc < <(RUNS=1 median_of_runs timeout "$limit" "$render" "$input" \
        "$work/drawn.$picture" --size 2000)
      awk -v what="as ${picture^^}:" -v ps="$ps" -v pk="$pk" -v pc="$pc" 'BEGIN {
        printf "    %-13s %6.3f s wall  %6.2f s cpu  peak %7.1f MB\n", what, ps, pc, pk / 1024
      }'
    done
    if [[ -n $browser ]]; then
      printf '    chromium:     %s\n' "$(browser_seconds "$svg")"
    fi
  done
done

read -r is ik ic < <(median_of_runs "$info" "$input")
awk -v is="$is" -v ik="$ik" -v ic="$ic" 'BEGIN {
  printf "\njwc-info (this build, the larger file): %6.3f s wall  %6.2f s cpu  peak %7.1f MB\n",
         is, ic, ik / 1024
}'
