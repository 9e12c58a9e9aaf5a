#!/usr/bin/env bash
# Checks the installed library as another project sees it: installs an
# already built build folder into a temporary prefix, builds the standalone
# project examples/consumer against that prefix with find_package, runs the
# examples (C++ over the static libraries, C over the shared library) on a
# small transfer file and checks the command lines they wrote.
#
#   examples/check_install.sh BUILD_DIR
#
# A Windows build folder (one configured with a mingw-w64 toolchain file) is
# checked as a Windows author would use it: the consumer is cross-built with
# the same toolchain file against the installed Windows package, and the
# examples run under Wine (the build folder's own prefix when it has one).
# Fails (non-zero exit) on any error along the way.
set -euo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check_install: $*" >&2
  exit 1
}

echo "--- install into a temporary prefix"
cmake --install "$build_dir" --prefix "$work/prefix"
[[ -f "$work/prefix/include/se2arc/JwwGaibu.h" ]] || fail "JwwGaibu.h was not installed"
# Every header under the one folder name, so that no generic name (MyFunc.h)
# lands on a consumer's include path.
stray=$(find "$work/prefix/include" -mindepth 1 -maxdepth 1 ! -name se2arc)
[[ -z $stray ]] || fail "installed beside include/se2arc: $stray"
# The include folder is set outside the exported file set as well, which
# CMake before 3.23 does not read.
grep -qF 'INTERFACE_INCLUDE_DIRECTORIES "${_IMPORT_PREFIX}/include"' \
  "$work/prefix/lib/cmake/se2arc/se2arcTargets.cmake" ||
  fail "the exported targets name no include folder outside the file set"

# The toolchain file the build folder was configured with, if any.
toolchain=$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
consumer_args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix")
run=()
exe=
if [[ -n $toolchain ]]; then
  # A cross toolchain searches packages below its own root only; the
  # package's folder named directly is found whatever the toolchain says.
  consumer_args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -Dse2arc_DIR="$work/prefix/lib/cmake/se2arc")
  exe=.exe
  export WINEDEBUG=-all
  [[ -d $build_dir/wineprefix ]] && export WINEPREFIX="$build_dir/wineprefix"
  run=(wine)
fi

echo "--- build the consumer project against it${toolchain:+ (toolchain $(basename "$toolchain"))}"
cmake -S "$here/consumer" -B "$work/build" "${consumer_args[@]}"
cmake --build "$work/build" --parallel 2

echo "--- run the example on a small transfer file"
# The host's shape in small: code page 932 (here plain ASCII), CR LF, the
# selection range on the "hn" line, current attributes, two selected entities.
mkdir "$work/run"
transfer="$work/run/JWC_TEMP.TXT"
printf '%s\r\n' hq 'hn 0 0 100 50' lg0 ly1 lc2 lt1 cn3 'cn"$<MS Gothic>' '#' \
  ' 0 0 100 50' 'ci 50 25 10' >"$transfer"
# Each example runs from the folder of the transfer file, on the file by its
# name there, which every platform reads alike; a Windows program finds the
# shared library's DLL beside it.
cp "$work/build/append_entities$exe" "$work/build/label_circles$exe" "$work/run/"
if [[ -n $exe ]]; then cp "$work/prefix/bin/"*.dll "$work/run/"; fi
run_example() {  # name
  (cd "$work/run" && "${run[@]}" "./$1$exe" JWC_TEMP.TXT) || fail "$1 failed"
}
run_example append_entities

# The example adds a frame, a circle at the centre and a text; it writes
# neither "hd" nor the two entities it read, since the host keeps those.
written=$(tr -d '\r' <"$transfer")
expect_line() {
  grep -qxF -- "$1" <<<"$written" || fail "missing line: $1"
}
reject_line() {
  if grep -qxF -- "$1" <<<"$written"; then fail "unexpected line: $1"; fi
}
expect_line '0 0 100 0'
expect_line '100 0 100 50'
expect_line '100 50 0 50'
expect_line '0 50 0 0'
expect_line 'ci 50 25 12.5'
# The text's vector is its drawn length: 5 full-width and 3 half-width
# characters of text kind 3 (3 wide, the kind's size without an "hcw" line)
# at scale 1 (no "hs" line).
grep -q '^ch 0 50 19.5 0 "' <<<"$written" || fail "missing the text line"
reject_line 'hq'
reject_line 'hd'
reject_line 'ci 50 25 10'
reject_line '0 0 100 50'

echo "--- run the C example over the installed shared library"
[[ -f "$work/prefix/include/se2arc/se2arc.h" ]] || fail "se2arc.h was not installed"
printf '%s\r\n' hq lg0 ly1 lc2 lt1 cn3 '#' 'ci 50 25 10' >"$transfer"
run_example label_circles
written=$(tr -d '\r' <"$transfer")
# The label at the centre, as long as four half-width characters of text
# kind 3 (3 mm wide) at the file's scale (1:1, no "hs" line).
expect_line 'ch 50 25 6 0 "R=10'
reject_line 'ci 50 25 10'

echo "check_install: ok"
