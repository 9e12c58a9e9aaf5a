#!/usr/bin/env bash
# Runs a test program with SE2ARC_LOCKED_FOLDER naming a folder that refuses
# new files even to root (an immutable folder), with the empty files a.txt
# and b.txt in it that may be written; removes the folder afterwards. Where
# the folder cannot be made immutable (a file system or a user without that
# power), the program runs without it and the test that needs it skips.
# Usage: locked_folder.sh DRIVE COMMAND...
#   DRIVE: what goes before the folder's path in the program's eyes ("Z:"
#   for a Windows program under Wine, "" for a native one).
set -uo pipefail
[[ $# -ge 2 ]] || { echo "usage: $0 DRIVE COMMAND..." >&2; exit 2; }
drive=$1
shift

folder=$(mktemp -d)
trap 'chattr -i "$folder" 2>/dev/null; rm -rf "$folder"' EXIT
touch "$folder/a.txt" "$folder/b.txt"
if chattr +i "$folder" 2>/dev/null; then
  SE2ARC_LOCKED_FOLDER="$drive$folder" "$@"
else
  echo "locked_folder.sh: this file system or user cannot make a folder immutable"
  "$@"
fi
