#!/usr/bin/env bash
# Checks what scripts/package left in OUT_DIR as a user receives it: the
# release zip holds the 64-bit se2arc.exe and the 32-bit se2arc32.exe, the
# batch file as the repository has it, and a readme of this version; every
# file listed in SHA256SUMS has that SHA-256; and the project's version
# (CMakeLists.txt) is the one in the zips' and wheels' names, the readme, both
# programs' version resources and the C header's version in the C zip. With CA_CERT,
# every program and DLL in the zips carries an Authenticode signature that
# osslsigncode verifies against that certificate.
# Usage: tests/release/check_package.sh OUT_DIR [CA_CERT]
# Prints PASS/FAIL per check and "N passed, N failed" last.
set -uo pipefail
[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 OUT_DIR [CA_CERT]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$(cd "$1" && pwd) || exit 2
ca_cert=${2:-}

passed=0
failed=0
report() {  # check, 0 for pass, reason
  if [[ $2 -eq 0 ]]; then
    echo "PASS: $1"
    passed=$((passed + 1))
  else
    echo "FAIL: $1: $3"
    failed=$((failed + 1))
  fi
}

version=$(sed -n 's/^project(se2arc VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for zip in "se2arc-$version.zip" "se2arc-python-$version.zip" "se2arc-c-$version.zip"; do
  if ! unzip -q "$out/$zip" -d "$unpacked"; then
    report "the zips of version $version are there" 1 "$out/$zip cannot be extracted"
    echo "$passed passed, $failed failed"
    exit 1
  fi
done
report "the zips of version $version are there" 0
folder="$unpacked/se2arc"

# name in the zip, the file format objdump reports
programs=("se2arc.exe pei-x86-64" "se2arc32.exe pei-i386")
for program in "${programs[@]}"; do
  read -r name format <<<"$program"
  got=$(x86_64-w64-mingw32-objdump -f "$folder/$name" 2>&1 | sed -n 's/.*file format //p')
  report "the release zip's $name is $format" "$([[ $got == "$format" ]]; echo $?)" "it is '${got:-not a program}'"
done

cmp -s "$folder/se2arc.bat" "$root/app/se2arc.bat"
report "the release zip's se2arc.bat is the repository's, byte for byte" $? "it differs"

listed=$(unzip -Z1 "$out/se2arc-$version.zip" | tr '\n' ' ')
want="se2arc/ se2arc/se2arc.exe se2arc/se2arc32.exe se2arc/se2arc.bat se2arc/readme.txt se2arc/LICENSE.txt se2arc/NOTICES.txt "
report "the release zip holds the programs, the batch file and the texts, in this order" \
  "$([[ $listed == "$want" ]]; echo $?)" "it holds: $listed"

# Every release file beside the zips is listed, and each hash matches.
sums_ok=0
sums_log=$( (cd "$out" && sha256sum --strict -c SHA256SUMS) 2>&1) || sums_ok=1
report "SHA256SUMS matches every file it lists" "$sums_ok" "$sums_log"
for file in "se2arc-$version.zip" "se2arc-python-$version.zip" "se2arc-c-$version.zip"; do
  grep -q "^[0-9a-f]\{64\}  $file\$" "$out/SHA256SUMS"
  report "SHA256SUMS lists $file" $? "no line for it"
done

# The version, written once in CMakeLists.txt, wherever it is shown.
readme_version=$(iconv -f CP932 -t UTF-8 "$folder/readme.txt" | head -n 1 | tr -d '\r')
report "the readme's first line names version $version" \
  "$([[ $readme_version == "se2arc バージョン $version" ]]; echo $?)" "it reads '$readme_version'"
for program in "${programs[@]}"; do
  read -r name _ <<<"$program"
  resource=$(x86_64-w64-mingw32-windres -i "$folder/$name" -O rc 2>&1)
  numbers=${version//./,},0
  file_version=$(echo "$resource" | sed -n 's/^ *FILEVERSION *//p' | tr -d ' ')
  text_version=$(echo "$resource" | sed -n 's/.*VALUE "ProductVersion", "\([^"\\]*\).*/\1/p')
  report "$name's version resource says $version" \
    "$([[ $file_version == "$numbers" && $text_version == "$version" ]]; echo $?)" \
    "FILEVERSION '$file_version', ProductVersion '$text_version'"
  original=$(echo "$resource" | sed -n 's/.*VALUE "OriginalFilename", "\([^"\\]*\).*/\1/p')
  report "$name's version resource names it $name" "$([[ $original == "$name" ]]; echo $?)" \
    "OriginalFilename '$original'"
done
header="$unpacked/se2arc-c/include/se2arc/se2arc_version.h"
IFS=. read -r major minor patch <<<"$version"
header_text=$(sed -n 's/^#define SE2ARC_VERSION "\(.*\)"$/\1/p' "$header")
header_number=$(sed -n 's/^#define SE2ARC_VERSION_NUMBER \([0-9]*\)$/\1/p' "$header")
report "se2arc.h's version header in the C zip says $version" \
  "$([[ $header_text == "$version" && $header_number == $((major * 1000000 + minor * 1000 + patch)) ]]; echo $?)" \
  "SE2ARC_VERSION '$header_text', SE2ARC_VERSION_NUMBER '$header_number'"
for platform in win_amd64 win32; do
  wheel="$unpacked/se2arc-python/se2arc-$version-py3-none-$platform.whl"
  metadata=$(unzip -p "$wheel" "se2arc-$version.dist-info/METADATA" 2>/dev/null | sed -n 's/^Version: //p')
  report "the $platform wheel in the Python zip is version $version" \
    "$([[ $metadata == "$version" ]]; echo $?)" "its metadata says '${metadata:-nothing}'"
done

if [[ -n $ca_cert ]]; then
  for file in se2arc/se2arc.exe se2arc/se2arc32.exe se2arc-c/x64/se2arc.dll se2arc-c/x86/se2arc.dll; do
    log=$(osslsigncode verify -CAfile "$ca_cert" -in "$unpacked/$file" 2>&1)
    code=$?
    report "$file carries a signature that verifies" "$code" "$(echo "$log" | tail -n 3 | tr '\n' ' ')"
  done
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
