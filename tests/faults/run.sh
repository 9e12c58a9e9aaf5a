#!/usr/bin/env bash
# Faults that a careful user meets, tried on the real jwc-convert:
#   - a full disk (a 2 MB tmpfs; needs root and mount), in place and to
#     another file, and jwc-generate's output: the old file stays intact and
#     no temporary file remains;
#   - a device node as the target (needs root): refused, left as it is;
#   - kills: a large conversion killed with SIGKILL at spread-out moments;
#     the target is always the old file or the complete new one, at most one
#     temporary file of ours remains, and the next save removes it;
#   - hostile inputs: a 200 MB line, ten million tokens on a line, five
#     million empty lines, a NUL in the middle, a 100,000-character font name
#     before 10,000 texts: no crash, the right exit code, the target intact.
# Peak memory is printed for every run; no time is asserted (a generous
# limit only keeps a hang from stalling CI). Ends with "N passed, N failed".
# Usage: tests/faults/run.sh BUILD_DIR   (a native build with the tools)
set -uo pipefail

build=${1:?usage: tests/faults/run.sh BUILD_DIR}
convert=$(realpath "$build/tools/convert/jwc-convert")
generate=$(realpath "$build/tools/generate/jwc-generate")
golden=$(realpath "$(dirname "$0")/../golden/small_drawing.in.txt")
work=$(mktemp -d)
mounted=""
cleanup() {
  [[ -n $mounted ]] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "  ok: $*"; }
fail() { failed=$((failed + 1)); echo "  FAILED: $*"; }
check() {  # description, command...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# Runs jwc-convert under a hang guard; sets $code and $peak_kb.
run_convert() {
  local stats=$work/time.txt
  /usr/bin/time -o "$stats" -f '%M' timeout 300 "$convert" "$@" >"$work/messages.txt" 2>&1
  code=$?
  peak_kb=$(tail -n 1 "$stats" 2>/dev/null)
}

temporaries() {  # folder: our temporary files in it
  find "$1" -maxdepth 1 -name '.~*.tmp' | wc -l
}

# ---------------------------------------------------------------------------
echo "=== full disk"
disk=$work/disk
mkdir -p "$disk"
if [[ $(id -u) -ne 0 ]] || ! mount -t tmpfs -o size=2m tmpfs "$disk" 2>/dev/null; then
  echo "  skipped: mounting a small tmpfs needs root"
else
  mounted=$disk
  # About 1.2 MB: it fits, but not beside its converted copy.
  "$generate" --seed 7 --entities 16000 --solids 0.2 --no-blocks "$work/disk-input.txt" >/dev/null
  cp "$work/disk-input.txt" "$disk/JWC_TEMP.TXT"
  run_convert "$disk/JWC_TEMP.TXT"
  echo "  in place: exit $code, peak ${peak_kb} KB: $(cat "$work/messages.txt")"
  check "in place: exit 1" test "$code" -eq 1
  check "in place: the input is intact" cmp -s "$work/disk-input.txt" "$disk/JWC_TEMP.TXT"
  check "in place: the message says the file was kept" grep -q "the file was kept" "$work/messages.txt"
  check "in place: no temporary file" test "$(temporaries "$disk")" -eq 0

  rm -f "$disk/JWC_TEMP.TXT"
  cp "$work/disk-input.txt" "$disk/in.txt"
  head -c 700000 /dev/zero | tr '\0' 'o' >"$disk/out.txt"
  cp "$disk/out.txt" "$work/disk-old-out.txt"
  run_convert "$disk/in.txt" "$disk/out.txt"
  echo "  to another file: exit $code, peak ${peak_kb} KB: $(cat "$work/messages.txt")"
  check "to another file: exit 1" test "$code" -eq 1
  check "to another file: the old file is intact" cmp -s "$work/disk-old-out.txt" "$disk/out.txt"
  check "to another file: the input is intact" cmp -s "$work/disk-input.txt" "$disk/in.txt"
  check "to another file: no temporary file" test "$(temporaries "$disk")" -eq 0

  # jwc-generate: a new file that does not fit leaves the old one as it was.
  rm -f "$disk/in.txt" "$disk/out.txt"
  head -c 1500000 /dev/zero >"$disk/filler"
  printf 'old\r\n' >"$disk/generated.txt"
  "$generate" --seed 7 --entities 16000 --solids 0.2 --no-blocks "$disk/generated.txt" 2>"$work/messages.txt"
  code=$?
  echo "  jwc-generate: exit $code: $(cat "$work/messages.txt")"
  check "jwc-generate: exit 1" test "$code" -eq 1
  check "jwc-generate: the old file is intact" test "$(cat "$disk/generated.txt")" = $'old\r'
  check "jwc-generate: no temporary file" test "$(find "$disk" -name '*~tmp' | wc -l)" -eq 0
  umount "$disk" && mounted=""
fi

# ---------------------------------------------------------------------------
echo "=== a device as the target"
# A node of its own (as /dev/null is), so that a fault replaces no device of
# the machine.
if [[ $(id -u) -ne 0 ]] || ! mknod "$work/null" c 1 3 2>/dev/null; then
  echo "  skipped: making a device node needs root"
else
  run_convert "$golden" "$work/null"
  echo "  exit $code: $(cat "$work/messages.txt")"
  check "a device: exit 1" test "$code" -eq 1
  check "a device: still a device" test -c "$work/null"
  check "a device: the message says what is wrong" grep -q "is not a regular file" "$work/messages.txt"
fi

# ---------------------------------------------------------------------------
echo "=== kills"
kills=$work/kills
mkdir -p "$kills"
"$generate" --seed 11 --entities 150000 --solids 0.1 --no-blocks "$work/kill-input.txt" >/dev/null
cp "$work/kill-input.txt" "$kills/JWC_TEMP.TXT"
start=$(date +%s%N)
run_convert "$kills/JWC_TEMP.TXT"
full_ms=$((($(date +%s%N) - start) / 1000000))
cp "$kills/JWC_TEMP.TXT" "$work/kill-output.txt"
echo "  a whole run: exit $code, ${full_ms} ms, peak ${peak_kb} KB"
trials=30
bad=0
old_seen=0
new_seen=0
left=0
for ((i = 0; i < trials; ++i)); do
  cp "$work/kill-input.txt" "$kills/JWC_TEMP.TXT"
  # Moments spread over the whole run, the last ones near and in the write.
  delay_ms=$((full_ms * i / (trials - 4)))
  "$convert" "$kills/JWC_TEMP.TXT" >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if cmp -s "$kills/JWC_TEMP.TXT" "$work/kill-input.txt"; then
    old_seen=$((old_seen + 1))
  elif cmp -s "$kills/JWC_TEMP.TXT" "$work/kill-output.txt"; then
    new_seen=$((new_seen + 1))
  else
    bad=$((bad + 1))
    echo "  trial $i (${delay_ms} ms): the target is neither the old nor the new file"
  fi
  if (($(temporaries "$kills") == 1)); then left=$((left + 1)); fi
  if (($(temporaries "$kills") > 1)); then
    bad=$((bad + 1))
    echo "  trial $i: more than one temporary file"
  fi
  # The next save of the same target removes what the killed run left.
  cp "$work/kill-input.txt" "$kills/in.txt"
  run_convert "$kills/in.txt" "$kills/JWC_TEMP.TXT"
  if [[ $code -ne 0 ]] || ! cmp -s "$kills/JWC_TEMP.TXT" "$work/kill-output.txt" ||
    (($(temporaries "$kills") != 0)); then
    bad=$((bad + 1))
    echo "  trial $i: the next run did not write the file cleanly (exit $code)"
  fi
done
echo "  $trials kills: old file $old_seen times, complete new file $new_seen times," \
  "a temporary file left $left times"
check "every kill left the old or the complete new file, and the next run cleaned up" test "$bad" -eq 0

# ---------------------------------------------------------------------------
echo "=== hostile inputs"
hostile=$work/hostile
mkdir -p "$hostile"
solid=$'se 0 0 1 1 0 0 6.28318530717959 100\r\n'
make_long_line() {
  printf 'hq\r\n'
  head -c 200000000 /dev/zero | tr '\0' 'x'
  printf '\r\n%s' "$solid"
}
make_many_tokens() {
  printf 'hq\r\n'
  yes 1 | head -n 10000000 | tr '\n' ' '
  printf '\r\n%s' "$solid"
}
make_empty_lines() {
  printf 'hq\r\n'
  yes $'\r' | head -n 5000000
  printf '%s' "$solid"
}
make_nul_inside() {
  head -c 400 "$golden"
  printf '\0'
  tail -c +401 "$golden"
}
make_long_font() {
  printf 'hq\r\ncn"$<'
  head -c 100000 /dev/zero | tr '\0' 'F'
  printf '>\r\n'
  yes 'ch 0 0 1 0 "x' | head -n 10000 | sed 's/$/\r/'
  printf '%s' "$solid"
}
for case in long_line:0 many_tokens:0 empty_lines:0 nul_inside:1 long_font:0; do
  name=${case%%:*}
  expected=${case##*:}
  input=$hostile/$name.txt
  "make_$name" >"$input"
  cp "$input" "$hostile/JWC_TEMP.TXT"
  size_kb=$(($(stat -c %s "$input") / 1024))
  run_convert "$hostile/JWC_TEMP.TXT"
  echo "  $name: file ${size_kb} KB, exit $code, peak ${peak_kb} KB"
  check "$name: exit $expected" test "$code" -eq "$expected"
  if [[ $expected -eq 0 ]]; then
    check "$name: a command file" test "$(head -n 1 "$hostile/JWC_TEMP.TXT")" = $'hd\r'
  else
    check "$name: the target is intact" cmp -s "$input" "$hostile/JWC_TEMP.TXT"
  fi
  check "$name: no temporary file" test "$(temporaries "$hostile")" -eq 0
  rm -f "$input" "$hostile/JWC_TEMP.TXT"
done

echo "$passed passed, $failed failed"
((failed == 0))
