#!/usr/bin/env bash
# jwc-convert on a generated transfer file of 1,000,000 entities with 10 %
# circumference solids: wall time and peak memory (GNU time), next to `wc -l`
# on the same file as the floor of merely reading it, in the same run. Beside
# them memory_floor: reading the file, writing as many bytes and filling the
# conversion's peak memory once, with no conversion, which shows how much of
# the time this machine's fresh memory takes (on a virtual machine whose host
# takes back freed memory, it varies from run to run). Each
# figure is the median of RUNS runs (default 7); the wall time is taken with
# the shell's microsecond clock, since GNU time rounds to 10 ms.
# Usage: tools/bench/convert_bench.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/bench/runs.sh

build=${1:-build/native}
entities=${ENTITIES:-1000000}
generate="$build/tools/generate/jwc-generate"
convert="$build/tools/convert/jwc-convert"
floor="$build/tools/bench/memory_floor"
bench_setup convert_bench "$generate" "$convert" "$floor"
input="$work/JWC_TEMP.TXT"
generate_input "$generate" "$entities" "$input"
bytes=$(stat -c %s "$input")

read -r wc_seconds wc_kib wc_cpu < <(median_of_runs wc -l "$input")
read -r cv_seconds cv_kib cv_cpu < <(median_of_runs "$convert" "$input" "$work/out.txt")
floor_mib=$(((cv_kib + 1023) / 1024))
read -r fl_seconds fl_kib fl_cpu < <(median_of_runs "$floor" "$input" "$work/out.txt" "$floor_mib")
lines=$(wc -l <"$input")

awk -v bytes="$bytes" -v lines="$lines" -v e="$entities" \
    -v ws="$wc_seconds" -v wk="$wc_kib" -v wc="$wc_cpu" \
    -v cs="$cv_seconds" -v ck="$cv_kib" -v cc="$cv_cpu" \
    -v fs="$fl_seconds" -v fk="$fl_kib" -v fc="$fl_cpu" 'BEGIN {
  mb = bytes / 1e6
  printf "input: %d entities, %d lines, %.1f MB\n", e, lines, mb
  printf "wc -l:       %7.3f s wall  %6.2f s cpu  peak %7.1f MB\n", ws, wc, wk / 1024
  printf "jwc-convert: %7.3f s wall  %6.2f s cpu  peak %7.1f MB  (%.0f MB/s, peak %.2f x the input)\n",
         cs, cc, ck / 1024, (cs > 0 ? mb / cs : 0), ck * 1024 / bytes
  printf "floor:       %7.3f s wall  %6.2f s cpu  peak %7.1f MB  (read, write, fill the memory; no conversion)\n",
         fs, fc, fk / 1024
  printf "ratio jwc-convert / wc -l: %.1f  (floor / wc -l: %.1f)\n", (ws > 0 ? cs / ws : 0), (ws > 0 ? fs / ws : 0)
}'
