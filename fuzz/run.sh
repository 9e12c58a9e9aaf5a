#!/usr/bin/env bash
# Runs the fuzzers, each for a bounded time, on a copy of its committed
# corpus (fuzz/corpus/NAME for the target NAME_fuzz).
#   fuzz/run.sh [BUILD_DIR] SECONDS [TARGET...]
# BUILD_DIR is a build of the "fuzz" preset (default build/fuzz); TARGET is
# reader_fuzz, writer_fuzz, conversion_fuzz, reemission_fuzz,
# save_steps_fuzz or text_fuzz (default all six). Exits non-zero when a
# fuzzer reports a crash, a leak, a timeout or running out of memory; the
# input that caused it is kept and its path printed.
set -uo pipefail
cd "$(dirname "$0")/.."

if (($# >= 2)) && [[ ! $1 =~ ^[0-9]+$ ]]; then
  build_dir=$1 seconds=$2
  shift 2
elif (($# >= 1)) && [[ $1 =~ ^[0-9]+$ ]]; then
  build_dir=build/fuzz seconds=$1
  shift
else
  echo "usage: fuzz/run.sh [BUILD_DIR] SECONDS [TARGET...]" >&2
  exit 2
fi
targets=("$@")
((${#targets[@]} > 0)) || targets=(reader_fuzz writer_fuzz conversion_fuzz reemission_fuzz save_steps_fuzz text_fuzz)

passed=0
failed=0
for target in "${targets[@]}"; do
  fuzzer=$build_dir/fuzz/$target
  if [[ ! -x $fuzzer ]]; then
    echo "no fuzzer at $fuzzer: build the fuzz preset first" >&2
    exit 2
  fi

  work=$(mktemp -d)
  mkdir -p "$work/corpus" "$work/findings"
  seeds=fuzz/corpus/${target%_fuzz}
  if [[ -d $seeds ]]; then cp "$seeds"/* "$work/corpus/" 2>/dev/null; fi

  # A fixed seed makes a bounded run repeatable: what it finds in CI, it
  # finds again on a developer's machine. An input takes milliseconds; the
  # time limit of one is wall-clock time, which a loaded machine stretches,
  # so it is generous enough not to report a busy machine as a hang.
  echo "--- $target, $seconds s"
  "$fuzzer" "$work/corpus" -seed=1 \
    -max_total_time="$seconds" -max_len=4096 -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$work/findings/" -print_final_stats=1 2>"$work/log"
  code=$?

  grep -E '^stat::number_of_executed_units|^stat::average_exec_per_sec|^#[0-9]+.*DONE' \
    "$work/log" | tail -n 3
  if ((code != 0)) || [[ -n $(ls -A "$work/findings") ]]; then
    tail -n 60 "$work/log"
    echo "$target: finding(s) kept in $work/findings"
    failed=$((failed + 1))
    continue
  fi
  rm -rf "$work"
  passed=$((passed + 1))
done
echo "$passed passed, $failed failed"
((failed == 0))
