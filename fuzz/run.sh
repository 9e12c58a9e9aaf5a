#!/usr/bin/env bash
# Runs the reader's fuzzer for a bounded time on a copy of the seed corpus.
#   fuzz/run.sh [BUILD_DIR] SECONDS
# BUILD_DIR is a build of the "fuzz" preset (default build/fuzz). Exits
# non-zero when the fuzzer reports a crash, a leak, a timeout or running out
# of memory; the input that caused it is kept and its path printed.
set -uo pipefail
cd "$(dirname "$0")/.."

if (($# == 2)); then
  build_dir=$1 seconds=$2
elif (($# == 1)); then
  build_dir=build/fuzz seconds=$1
else
  echo "usage: fuzz/run.sh [BUILD_DIR] SECONDS" >&2
  exit 2
fi

fuzzer=$build_dir/fuzz/reader_fuzz
if [[ ! -x $fuzzer ]]; then
  echo "no fuzzer at $fuzzer: build the fuzz preset first" >&2
  exit 2
fi

work=$(mktemp -d)
mkdir -p "$work/corpus" "$work/findings"
cp fuzz/corpus/* "$work/corpus/"

# A fixed seed makes a bounded run repeatable: what it finds in CI, it finds
# again on a developer's machine.
"$fuzzer" "$work/corpus" -seed=1 \
  -max_total_time="$seconds" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
  -artifact_prefix="$work/findings/" -print_final_stats=1 2>"$work/log"
code=$?

grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/log" | tail -n 2
if ((code != 0)) || [[ -n $(ls -A "$work/findings") ]]; then
  tail -n 60 "$work/log"
  echo "fuzzer finding(s) kept in $work/findings"
  echo "0 passed, 1 failed"
  exit 1
fi
rm -rf "$work"
echo "1 passed, 0 failed"
