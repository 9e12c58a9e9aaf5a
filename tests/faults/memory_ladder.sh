#!/usr/bin/env bash
# Every tool under a ladder of memory limits (ulimit -v), from too little to
# start, through every step of its run, to enough: jwc-convert (in place, as
# the host's file is converted), jwc-render, jwc-info and jwc-generate, on a
# generated file of 300,000 entities, and jwc-render's PNG of the demo plan
# (see png_at for the end it may have besides), each with options that take
# a value before the file. No run may end by a signal or print "terminate";
# each ends with exit 0 and the complete output, or with exit 4, one line
# that says memory ran out and names the file (not an option's value), and
# the target as it was (jwc-info: no summary at all). A limit too small for the loader to map the program's
# libraries (exit 127, before any code of ours runs) counts as untouched.
# Prints a table per tool (limit, exit code, message, target) and ends with
# "N passed, N failed". A native Release build: sanitizer builds do not run
# under a limit of virtual memory.
# Usage: tests/faults/memory_ladder.sh BUILD_DIR [ENTITIES]
set -uo pipefail

build=${1:?usage: tests/faults/memory_ladder.sh BUILD_DIR [ENTITIES]}
entities=${2:-300000}
tools=$(realpath "$build/tools")
convert=$tools/convert/jwc-convert
render=$tools/render/jwc-render
info=$tools/render/jwc-info
generate=$tools/generate/jwc-generate
plan=$(realpath "$(dirname "$0")/../../demo/plan-1-100.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "  FAILED: $*"; }

# The runs work in the folder, so that the messages name short paths.
cd "$work" || exit 1
printf 'old\r\n' >old.txt
input=input.txt
generate_args=(--seed 19 --entities "$entities" --solids 0.1 --no-blocks)
"$generate" "${generate_args[@]}" "$input" || exit 1

# What each tool makes without a limit: the complete outputs.
cp "$input" converted.txt
"$convert" converted.txt 2>/dev/null
render_args=(--size 800 --hide 1:2 --margin 2)
png_args=(--size 600 --hide f --background none)
"$render" "${render_args[@]}" "$input" reference.svg 2>/dev/null
"$info" --json "$input" >reference.info 2>/dev/null
png=0
"$render" "${png_args[@]}" "$plan" reference.png 2>/dev/null && png=1
cp "$input" generated.txt

# One run of a tool under `limit` KB of virtual memory; sets $code and
# $message (stderr, one line per line joined by " | ").
run_limited() {  # limit, command...
  local limit=$1
  shift
  (
    ulimit -v "$limit"
    exec timeout "${seconds:-300}" "$@"
  ) >stdout.txt 2>stderr.txt
  code=$?
  message=$(grep -v 'drawing [0-9]*%' stderr.txt | paste -sd '|' | sed 's/|/ | /g')
}

# Judges one run: the exit code, the message and the target, and prints the
# table's row.
judge() {  # tool, limit, target state ("untouched", "complete" or "other"), file the message names
  local tool=$1 limit=$2 state=$3 named=$4 ok=1 why=""
  local oom_lines
  # Our own lines, naming the file: the libraries under a PNG print theirs
  # as well.
  oom_lines=$(grep '^jwc-[a-z]*: .*out of memory' stderr.txt | grep -cF ": $named: ")
  if ((code > 128)) || grep -q 'terminate' stderr.txt; then
    ok=0 why="ended by a signal or an abort"
  elif ((code == 127)) && grep -q 'error while loading shared libraries' stderr.txt; then
    [[ $state == untouched ]] || { ok=0 why="the target changed"; }
    message="(the loader cannot map the program)"
  elif ((code == 0)); then
    [[ $state == complete ]] || { ok=0 why="exit 0 without the complete output"; }
  elif ((code == 1)) && [[ $tool == png ]]; then
    [[ $state == untouched ]] || { ok=0 why="exit 1 but the target changed"; }
    [[ $message == *"out.png: cannot be written"* ]] || { ok=0 why="exit 1 without saying so"; }
  elif ((code == 124)) && [[ $tool == png ]]; then
    [[ $state == untouched ]] || { ok=0 why="stopped but the target changed"; }
    message="(stopped after $seconds s: pango waits for ever for a thread that memory stopped)"
  elif ((code == 4)); then
    [[ $state == untouched ]] || { ok=0 why="exit 4 but the target changed"; }
    ((oom_lines == 1)) || { ok=0 why="not one line saying out of memory for $named"; }
  else
    ok=0 why="exit code $code"
  fi
  printf '  %-8s %7d KB  exit %3d  %-9s  %s\n' "$tool" "$limit" "$code" "$state" "$message"
  if ((ok)); then pass; else fail "$tool at $limit KB: $why"; fi
}

# Climbs the ladder until two limits in a row let the tool finish: 4 MB
# steps up to 40 MB, 8 MB steps after, and 1 MB steps between the last limit
# that stopped the tool and the first that let it finish, where its last
# steps (the conversion's lists, the queue, the write) run out in turn.
ladder() {  # tool name, function that runs it at a limit and judges it
  local tool=$1 step=$2 limit=4000 stopped=0 successes=0 between
  echo "=== $tool"
  while ((successes < 2 && limit <= 2000000)); do
    "$step" "$limit"
    if ((code != 0)); then
      stopped=$limit successes=0
    elif ((++successes == 1 && stopped > 0)); then
      for ((between = stopped + 1000; between < limit; between += 1000)); do
        "$step" "$between"
      done
    fi
    limit=$((limit + (limit < 40000 ? 4000 : 8000)))
  done
  ((successes == 2)) || fail "$tool never finished below 2 GB"
}

convert_at() {
  local target=JWC_TEMP.TXT
  cp "$input" "$target"
  run_limited "$1" "$convert" "$target"
  local state=other
  if cmp -s "$target" "$input"; then
    state=untouched
  elif cmp -s "$target" converted.txt; then
    state=complete
  fi
  local left
  left=$(find . -maxdepth 1 -name '.~*.tmp' | wc -l)
  ((left == 0)) || { state="$state+tmp"; rm -f ./.~*.tmp; }
  judge jwc-convert "$1" "$state" "$target"
}

# The target after a run: as it was (old.txt), the complete output, or other.
target_state() {  # target, complete output
  if cmp -s "$1" old.txt; then
    echo untouched
  elif cmp -s "$1" "$2"; then
    echo complete
  else
    echo other
  fi
}

render_at() {
  cp old.txt out.svg
  run_limited "$1" "$render" "${render_args[@]}" "$input" out.svg
  judge jwc-render "$1" "$(target_state out.svg reference.svg)" "$input"
}

# A PNG painted with pango and fontconfig, which end their process when
# memory runs out: jwc-render draws it in a process of its own, so that such
# an end is exit 1, a line saying that the picture cannot be written, and the
# target as it was. Now and then pango instead waits for ever for a font
# thread that could not start: such a run is stopped after 20 s (the picture
# takes less than one) and must have left the target as it was. The plan
# drawing with its texts: a PNG of the large file takes minutes.
png_at() {
  local seconds=20 state
  cp old.txt out.png
  run_limited "$1" "$render" "${png_args[@]}" "$plan" out.png
  state=$(target_state out.png reference.png)
  [[ -e out.png.~tmp ]] && { state="$state+tmp"; rm -f out.png.~tmp; }
  judge png "$1" "$state" "$plan"
}

info_at() {
  run_limited "$1" "$info" --json "$input"
  local state=other
  if [[ ! -s stdout.txt ]]; then
    state=untouched
  elif cmp -s stdout.txt reference.info; then
    state=complete
  fi
  judge jwc-info "$1" "$state" "$input"
}

generate_at() {
  cp old.txt generated-out.txt
  run_limited "$1" "$generate" "${generate_args[@]}" generated-out.txt
  judge jwc-generate "$1" "$(target_state generated-out.txt generated.txt)" generated-out.txt
}

echo "limits of virtual memory on a file of $entities entities ($(($(stat -c %s "$input") / 1024)) KB)"
ladder jwc-convert convert_at
ladder jwc-render render_at
if ((png)); then
  ladder png png_at
else
  echo "=== png: skipped, this build writes SVG only"
fi
ladder jwc-info info_at
ladder jwc-generate generate_at

echo "$passed passed, $failed failed"
((failed == 0))
