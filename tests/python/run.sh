#!/usr/bin/env bash
# The Python package's tests: Debian's pytest (/usr/bin/python3) over the
# package's sources in python/ and the Linux build's libse2arc.so, with the
# build's tools as the C++ side that every result is compared with.
# Ends with "N passed, N failed[, N skipped]" for scripts/test; a run in
# which no test ran (pytest's exit code 5) is a failure.
#
#   tests/python/run.sh [BUILD_DIR] [PYTEST ARGUMENTS...]   (default build/native)
set -uo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build/native}" && pwd) || exit 2
shift || true

export SE2ARC_BUILD_DIR=$build
log=$(mktemp)
trap 'rm -f "$log"' EXIT
/usr/bin/python3 -m pytest -p no:cacheprovider -q -rs tests/python "$@" 2>&1 | tee "$log"
code=${PIPESTATUS[0]}

count() { grep -oE "[0-9]+ $1" <<<"$last" | grep -oE '^[0-9]+' || echo 0; }
last=$(grep -E '(passed|failed|error|skipped|no tests ran)' "$log" | tail -n 1)
passed=$(count passed)
failed=$(($(count failed) + $(count error)))
skipped=$(count skipped)
if ((code == 5)); then
  echo "python: no test ran"
  failed=$((failed + 1))
elif ((code != 0 && failed == 0)); then
  failed=1
fi
echo "$passed passed, $failed failed, $skipped skipped"
((code == 0))
