#!/usr/bin/env bash
# jwc-convert on a generated transfer file of 1,000,000 entities with 10 %
# circumference solids: wall time and peak memory (GNU time), next to `wc -l`
# on the same file as the floor of merely reading it. Best of three runs each.
# Usage: tools/bench/convert_bench.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:-build/native}
entities=${ENTITIES:-1000000}
generate="$build/tools/generate/jwc-generate"
convert="$build/tools/convert/jwc-convert"
for tool in "$generate" "$convert"; do
  [[ -x $tool ]] || { echo "convert_bench: $tool not built" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "convert_bench: GNU time (/usr/bin/time) is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input="$work/JWC_TEMP.TXT"
"$generate" --seed 1 --entities "$entities" --solids 0.1 "$input"
bytes=$(stat -c %s "$input")

# Prints "wall-seconds peak-KiB cpu-seconds" of the best (fastest) of three
# runs of a command. CPU time is shown as well: on a shared machine the wall
# time also counts the waits for a core.
best_of_three() {
  local best= line
  for _ in 1 2 3; do
    /usr/bin/time -o "$work/time" -f '%e %M %U %S' "$@" >/dev/null 2>&1
    line=$(tail -n 1 "$work/time" | awk '{ printf "%s %s %.2f", $1, $2, $3 + $4 }')
    if [[ -z $best ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
      best=$line
    fi
  done
  echo "$best"
}

read -r wc_seconds wc_kib wc_cpu < <(best_of_three wc -l "$input")
read -r cv_seconds cv_kib cv_cpu < <(best_of_three "$convert" "$input" "$work/out.txt")
lines=$(wc -l <"$input")

awk -v bytes="$bytes" -v lines="$lines" -v e="$entities" \
    -v ws="$wc_seconds" -v wk="$wc_kib" -v wc="$wc_cpu" \
    -v cs="$cv_seconds" -v ck="$cv_kib" -v cc="$cv_cpu" 'BEGIN {
  mb = bytes / 1e6
  printf "input: %d entities, %d lines, %.1f MB\n", e, lines, mb
  printf "wc -l:       %6.2f s wall  %6.2f s cpu  peak %7.1f MB\n", ws, wc, wk / 1024
  printf "jwc-convert: %6.2f s wall  %6.2f s cpu  peak %7.1f MB  (%.0f MB/s, peak %.1f x the input)\n",
         cs, cc, ck / 1024, (cs > 0 ? mb / cs : 0), ck * 1024 / bytes
  printf "ratio jwc-convert / wc -l: %.1f\n", (ws > 0 ? cs / ws : 0)
}'
