#!/usr/bin/env bash
# jwc-check and jwc-apply beside jwc-convert on one generated transfer file of
# 1,000,000 entities with 10 % circumference solids, its block references
# taken out: jwc-convert converts it,
# jwc-check checks what it wrote, and jwc-apply plays that on the transfer
# file (two files read, one written, the diff counted). Wall time, CPU time
# and peak memory, each the median of RUNS runs (default 7), and each tool's
# time and peak against jwc-convert's and the transfer file's size.
# Usage: tools/bench/workbench_bench.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/bench/runs.sh

build=${1:-build/native}
entities=${ENTITIES:-1000000}
generate="$build/tools/generate/jwc-generate"
convert="$build/tools/convert/jwc-convert"
check="$build/tools/check/jwc-check"
apply="$build/tools/apply/jwc-apply"
bench_setup workbench_bench "$generate" "$convert" "$check" "$apply"
input="$work/JWC_TEMP.TXT"
generate_input "$generate" "$entities" "$input"
"$convert" "$input" "$work/converted.txt"
bytes=$(stat -c %s "$input")
command_bytes=$(stat -c %s "$work/converted.txt")

read -r cv_s cv_k cv_c < <(median_of_runs "$convert" "$input" "$work/out.txt")
# jwc-check ends with exit code 1 when it has findings, which a run takes as
# done.
read -r ck_s ck_k ck_c < <(median_of_runs sh -c '"$0" "$1"; test $? -le 1' "$check" "$work/converted.txt")
read -r ap_s ap_k ap_c < <(median_of_runs "$apply" "$input" "$work/converted.txt" "$work/after.txt" --counts)

awk -v bytes="$bytes" -v cbytes="$command_bytes" -v e="$entities" \
    -v cvs="$cv_s" -v cvk="$cv_k" -v cvc="$cv_c" \
    -v cks="$ck_s" -v ckk="$ck_k" -v ckc="$ck_c" \
    -v aps="$ap_s" -v apk="$ap_k" -v apc="$ap_c" 'BEGIN {
  printf "input: %d entities, transfer file %.1f MB, command file %.1f MB\n", e, bytes / 1e6, cbytes / 1e6
  printf "jwc-convert: %7.3f s wall  %6.2f s cpu  peak %7.1f MB  (%.2f x the transfer file)\n",
         cvs, cvc, cvk / 1024, cvk * 1024 / bytes
  printf "jwc-check:   %7.3f s wall  %6.2f s cpu  peak %7.1f MB  (%.2f x the command file)  time %.2f x jwc-convert\n",
         cks, ckc, ckk / 1024, ckk * 1024 / cbytes, (cvs > 0 ? cks / cvs : 0)
  printf "jwc-apply:   %7.3f s wall  %6.2f s cpu  peak %7.1f MB  (%.2f x the transfer file)  time %.2f x jwc-convert\n",
         aps, apc, apk / 1024, apk * 1024 / bytes, (cvs > 0 ? aps / cvs : 0)
}'
