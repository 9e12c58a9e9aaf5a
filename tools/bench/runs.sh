# Shared by the benchmark scripts (sourced, not run): their opening checks, a
# generated transfer file and the median of several timed runs of a command.

# Stops the script with a message when one of the programs is not built or
# GNU time is missing; then makes the scratch folder $work, removed on exit.
bench_setup() {  # script name, programs...
  local name=$1 tool
  shift
  for tool in "$@"; do
    [[ -x $tool ]] || { echo "$name: $tool not built" >&2; exit 2; }
  done
  [[ -x /usr/bin/time ]] || { echo "$name: GNU time (/usr/bin/time) is missing" >&2; exit 2; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}

# Writes the generated benchmark file of `entities` entities (10 %
# circumference solids, no block references, as in a real selection) to
# `path`.
generate_input() {  # jwc-generate, entities, path
  "$1" --seed 1 --entities "$2" --solids 0.1 --no-blocks "$3"
}

# Prints "wall-seconds peak-KiB cpu-seconds", each the median of RUNS runs
# (default 7) of a command, its output thrown away. The wall time is taken
# with the shell's microsecond clock, since GNU time rounds to 10 ms; CPU
# time is shown as well, as on a shared machine the wall time also counts the
# waits for a core. Needs GNU time and a scratch folder in $work.
median_of_runs() {
  local runs=${RUNS:-7} start end
  : >"$work/runs"
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -o "$work/time" -f '%M %U %S' "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" '{ printf "%.4f %s %.2f\n", e - s, $1, $2 + $3 }' \
      <(tail -n 1 "$work/time") >>"$work/runs"
  done
  local column median=()
  for column in 1 2 3; do
    median+=("$(cut -d' ' -f"$column" "$work/runs" | sort -g |
      awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')")
  done
  echo "${median[*]}"
}
