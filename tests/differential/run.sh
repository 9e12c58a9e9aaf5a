#!/usr/bin/env bash
# The streaming byte-level reader and the writer against the version before
# them: builds that version from the repository's history, then reads every
# file of a corpus with both (every public field of the store, and how the
# read ended) and converts it with both jwc-convert programs (exit code and
# every byte written). Any difference fails, but those made on purpose,
# counted apart: a file read with stand-ins for bytes that name no character
# (a lead byte before a line end, broken UTF-8) was converted before and is
# refused now, with its message and nothing written; so is a selection that
# holds block references, which no command draws anew (such a file is then
# also compared without its block references); and entities the host wrote
# that the entity commands refuse (degenerate solids, odd solid codes) were
# left out before and are written back now: the new output is the old one
# with lines added, none taken away or changed.
#
# The corpus: generated files of several sizes and seeds in code page 932
# and UTF-8, some of them also in UTF-16 of both byte orders and with other
# line ends; the fuzzers' seed corpus; the test data; and the host samples
# when ../shared is there. The base version is the parent of the commit that
# brought the streaming line reader in; a clone without that history (a
# shallow one) skips the test and says so.
#
# Usage: tests/differential/run.sh [BUILD_DIR]   (default build/native)
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
build=${1:-build/native}

for tool in "$build/tools/convert/jwc-convert" "$build/tools/generate/jwc-generate" \
            "$build/jwwdata/libjwwdata.a" "$build/common/libmyfunc.a"; do
  [[ -e $tool ]] || { echo "differential: $tool not built" >&2; exit 2; }
done

introduced=$(git log --diff-filter=A --format=%H -- common/LineReader.cpp 2>/dev/null | tail -n 1)
if [[ -z $introduced ]] || ! base=$(git rev-parse --verify -q "$introduced^"); then
  echo "differential: SKIPPED (no history before the streaming reader in this clone)"
  echo "0 passed, 0 failed"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)

echo "=== base version $(git log -1 --format='%h %s' "$base" | cut -c1-90)"
mkdir -p "$work/base"
git archive "$base" | tar -x -C "$work/base"
if ! cmake -S "$work/base" -B "$work/base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
       -DSE2ARC_BUILD_TESTS=OFF -DSE2ARC_BUILD_BENCHMARKS=OFF >/dev/null ||
   ! cmake --build "$work/base/build" -j "$jobs" --target jwc-convert jwwdata myfunc >/dev/null; then
  echo "differential: the base version does not build"
  echo "0 passed, 1 failed"
  exit 1
fi

# One store dump program per version, from the same source; the public
# headers lie in include/ or, later, in include/se2arc/.
dump_for() {  # source tree, build folder, program
  g++ -std=c++20 -O2 -I"$1/jwwdata/include" -I"$1/jwwdata/include/se2arc" \
    -I"$1/common/include" -I"$1/common/include/se2arc" -I"$root/tests/differential" \
    -I"$root/tests" \
    "$root/tests/differential/store_dump.cpp" "$2/jwwdata/libjwwdata.a" "$2/common/libmyfunc.a" \
    -o "$3"
}
dump_for "$work/base" "$work/base/build" "$work/dump-base" || { echo "0 passed, 1 failed"; exit 1; }
dump_for "$root" "$build" "$work/dump-new" || { echo "0 passed, 1 failed"; exit 1; }
convert_base="$work/base/build/tools/convert/jwc-convert"
convert_new="$build/tools/convert/jwc-convert"

# --- The corpus -------------------------------------------------------------
corpus="$work/corpus"
mkdir -p "$corpus"
generate="$build/tools/generate/jwc-generate"
for seed in 1 2 3 4 5 6 7 8; do
  entities=$((seed * 1500))
  "$generate" --seed "$seed" --entities "$entities" --solids 0.2 "$corpus/gen-$seed.txt"
  "$generate" --seed "$seed" --entities "$entities" --solids 0.2 --utf8 "$corpus/gen-$seed-utf8.txt"
done
# Large enough that lines straddle the reader's blocks many times over.
"$generate" --seed 9 --entities 200000 --solids 0.1 "$corpus/gen-large.txt"
"$generate" --seed 10 --entities 100000 --solids 0.1 --utf8 "$corpus/gen-large-utf8.txt"
for name in gen-1 gen-5 gen-large; do
  { printf '\xff\xfe'; iconv -f CP932 -t UTF-16LE "$corpus/$name.txt"; } >"$corpus/$name-utf16le.txt"
  { printf '\xfe\xff'; iconv -f CP932 -t UTF-16BE "$corpus/$name.txt"; } >"$corpus/$name-utf16be.txt"
  tr -d '\n' <"$corpus/$name.txt" >"$corpus/$name-cr.txt"
  tr -d '\r' <"$corpus/$name.txt" >"$corpus/$name-lf.txt"
done
# Hostile edges: a lead byte that takes a CR or LF along, a lead byte or a
# broken UTF-8 sequence at the very end, NULs in the middle and at the end,
# no final line end, an odd last byte in UTF-16, and a CR LF and a lead byte
# with its trail byte split by the reader's first block of 1 MiB.
{ head -c 5000 "$corpus/gen-1.txt"; printf 'ch 0 0 1 0 "\x81\r\n1 2 3 4\r\nch 0 0 1 0 "\x82\n5 6 7 8\r\n'
  tail -c +5001 "$corpus/gen-1.txt"; } >"$corpus/edge-lead-takes-line-end.txt"
{ cat "$corpus/gen-2.txt"; printf 'ch 0 0 1 0 "\x82'; } >"$corpus/edge-lead-at-end.txt"
{ cat "$corpus/gen-2-utf8.txt"; printf 'ch 0 0 1 0 "\xe3\x81\r\n\xff x\r\nch 0 0 1 0 "\xe3'; } \
  >"$corpus/edge-broken-utf8.txt"
{ head -c 3000 "$corpus/gen-3.txt"; printf '\0'; tail -c +3001 "$corpus/gen-3.txt"; } >"$corpus/edge-nul-inside.txt"
{ cat "$corpus/gen-3.txt"; printf '\0\0\0\0'; } >"$corpus/edge-nul-padding.txt"
head -c -2 "$corpus/gen-4.txt" >"$corpus/edge-no-final-line-end.txt"
{ cat "$corpus/gen-1-utf16le.txt"; printf 'a'; } >"$corpus/edge-utf16-odd-byte.txt"
pad() { head -c "$1" /dev/zero | tr '\0' x; }
{ printf 'h#'; pad $((1048576 - 3)); printf '\r\n'; cat "$corpus/gen-5.txt"; } >"$corpus/edge-crlf-at-block.txt"
{ printf 'ch 0 0 1 0 "'; pad $((1048576 - 13)); printf '\x81\nx\r\n'; cat "$corpus/gen-5.txt"; } \
  >"$corpus/edge-trail-at-block.txt"
cp fuzz/corpus/reader/* fuzz/corpus/conversion/* tests/data/*.txt "$corpus/" 2>/dev/null
if [[ -d ../shared/samples ]]; then
  for sample in ../shared/samples/*; do
    [[ -f $sample ]] && cp "$sample" "$corpus/sample-$(basename "$sample")"
  done
else
  echo "differential: no ../shared/samples beside this clone: the host samples are left out"
fi

# --- Both versions on every file ----------------------------------------------
passed=0
failed=0
refused=0
refused_blocks=0
written_back=0

# Compares what both jwc-convert programs did with one file; says what differs
# beyond the changes made on purpose, or nothing.
compare_conversions() {  # file
  cp "$1" "$work/in-base.txt"
  cp "$1" "$work/in-new.txt"
  "$convert_base" "$work/in-base.txt" "$work/out-base.txt" >/dev/null 2>&1
  code_base=$?
  "$convert_new" "$work/in-new.txt" "$work/out-new.txt" >/dev/null 2>"$work/err-new"
  code_new=$?
  local problem=
  if ((code_base == 0 && code_new == 1)) &&
     grep -q 'some bytes are no character of its encoding' "$work/err-new"; then
    if [[ -e $work/out-new.txt ]] || ! cmp -s "$1" "$work/in-new.txt"; then
      problem="refused for bytes of no character, but wrote"
    else
      refused=$((refused + 1))
    fi
  elif ((code_base == 0 && code_new == 1)) &&
       grep -q 'which cannot be written back' "$work/err-new"; then
    if [[ -e $work/out-new.txt ]] || ! cmp -s "$1" "$work/in-new.txt"; then
      problem="refused for block references, but wrote"
    else
      refused_blocks=$((refused_blocks + 1))
      grep -av '^BL ' "$1" >"$work/without-blocks.txt"
      rm -f "$work/out-base.txt" "$work/out-new.txt"
      problem=$(compare_conversions "$work/without-blocks.txt")
      [[ -n $problem ]] && problem="without its block references: $problem"
    fi
  elif ((code_base != code_new)); then
    problem="jwc-convert exits $code_base before, $code_new now"
  elif [[ -e $work/out-base.txt || -e $work/out-new.txt ]] &&
       ! cmp -s "$work/out-base.txt" "$work/out-new.txt"; then
    if diff -a "$work/out-base.txt" "$work/out-new.txt" | grep -q '^<'; then
      problem="jwc-convert writes other bytes: $(cmp "$work/out-base.txt" "$work/out-new.txt" 2>&1)"
    else
      echo written-back >>"$work/written-back"
    fi
  fi
  rm -f "$work/out-base.txt" "$work/out-new.txt"
  echo "$problem"
}

for file in "$corpus"/*; do
  name=$(basename "$file")
  "$work/dump-base" "$file" >"$work/store-base"
  "$work/dump-new" "$file" >"$work/store-new"
  problem=
  if ! cmp -s "$work/store-base" "$work/store-new"; then
    problem="the stores differ: $(diff "$work/store-base" "$work/store-new" | head -n 4 | cut -c1-200)"
  else
    : >"$work/counts"
    problem=$(compare_conversions "$file"; echo "$refused $refused_blocks" >"$work/counts")
    read -r refused refused_blocks <"$work/counts"
  fi
  if [[ -n $problem ]]; then
    echo "FAIL $name: $problem"
    failed=$((failed + 1))
  else
    passed=$((passed + 1))
  fi
done
[[ -e $work/written-back ]] && written_back=$(wc -l <"$work/written-back")
echo "differential: $refused_blocks of them refused now for block references, converted before"
echo "differential: $written_back of them write back entities that were left out before"
echo "differential: $refused of them refused now for bytes of no character, converted before"
echo "$passed passed, $failed failed"
((failed == 0))
