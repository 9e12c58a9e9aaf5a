#!/usr/bin/env bash
# Checks that the same sources give the same unsigned package: both programs
# are built again from nothing in a folder of their own, with ccache off so
# that every object is compiled anew, and packaged again; each file of the
# new package must be byte for byte the one in OUT_DIR. The DLLs and wheels
# come from the same builds both times, so for them only the packaging is
# repeated. The zips' times are those of the last commit: OUT_DIR must come
# from the same commit.
# Usage: tests/release/check_reproducible.sh OUT_DIR   (an unsigned package,
# as scripts/package makes it without a certificate)
# Prints PASS/FAIL per file and "N passed, N failed" last.
set -uo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
out=$(cd "$1" && pwd) || exit 2
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! env -u SE2ARC_SIGN_CERT -u SE2ARC_SIGN_KEY CCACHE_DISABLE=1 SE2ARC_PROGRAM_BUILDS="$work/build" \
  scripts/package "$work/out" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAIL: the second package could not be made"
  echo "0 passed, 1 failed"
  exit 1
fi

passed=0
failed=0
while read -r _ file; do
  if cmp -s "$out/$file" "$work/out/$file"; then
    echo "PASS: $file is the same from a second build"
    passed=$((passed + 1))
  else
    echo "FAIL: $file differs from a second build of the same sources"
    failed=$((failed + 1))
    # Which entries: their sizes, CRCs and times side by side.
    if [[ $file == *.zip || $file == *.whl ]]; then
      diff <(unzip -v "$out/$file" | sed '1,3d') <(unzip -v "$work/out/$file" | sed '1,3d') |
        grep '^[<>]' | head -n 10
    fi
  fi
done <"$work/out/SHA256SUMS"
if cmp -s "$out/SHA256SUMS" "$work/out/SHA256SUMS"; then
  echo "PASS: SHA256SUMS is the same"
  passed=$((passed + 1))
else
  echo "FAIL: SHA256SUMS differs"
  failed=$((failed + 1))
fi
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
