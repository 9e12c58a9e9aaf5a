#!/usr/bin/env bash
# jwc-render on a generated transfer file of 1,000,000 entities (10 %
# circumference solids): wall time, CPU time and peak memory (GNU time), the
# size of the picture, and jwc-info on the same file. Each figure is the
# median of RUNS runs (default 7).
# Usage: tools/bench/render_bench.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/bench/runs.sh

build=${1:-build/native}
entities=${ENTITIES:-1000000}
generate="$build/tools/generate/jwc-generate"
render="$build/tools/render/jwc-render"
info="$build/tools/render/jwc-info"
for tool in "$generate" "$render" "$info"; do
  [[ -x $tool ]] || { echo "render_bench: $tool not built" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "render_bench: GNU time (/usr/bin/time) is missing" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
