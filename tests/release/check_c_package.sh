#!/usr/bin/env bash
# Builds and runs the C example from the release's C package alone, as a
# Windows author would: no CMake and no source of the library, only the
# header, an import library and the DLL beside the program. Each bitness is
# linked twice, with the package's mingw-w64 import library and with one made
# from se2arc.def as Visual C++'s lib makes it, and every program is run on a
# small transfer file under Wine (the 32-bit ones only where 32-bit Wine
# runs; the check says so otherwise).
#
#   tests/release/check_c_package.sh ZIP [WINEPREFIX]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 ZIP [WINEPREFIX]" >&2
  exit 2
fi
zip=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all
if [[ -n ${2:-} ]]; then WINEPREFIX=$(realpath "$2") && export WINEPREFIX; fi

fail() {
  echo "check_c_package: $*" >&2
  exit 1
}

unzip -q "$zip" -d "$work"
package="$work/se2arc-c"
for file in readme.txt LICENSE.txt NOTICES.txt se2arc.def include/se2arc/se2arc.h \
  include/se2arc/se2arc_version.h \
  x64/se2arc.dll x64/libse2arc.dll.a x86/se2arc.dll x86/libse2arc.dll.a \
  examples/label_circles.c examples/label_circles.bat; do
  [[ -f $package/$file ]] || fail "the package has no $file"
done
# The texts a Windows user opens: code page 932 with CR LF.
for file in readme.txt examples/label_circles.bat; do
  iconv -f CP932 -t UTF-8 "$package/$file" >/dev/null || fail "$file is not code page 932"
  if grep -qv $'\r$' "$package/$file"; then fail "$file has a line without CR LF"; fi
done

passed=0
wine32=yes
"$here/../../scripts/wine32-works" || wine32=

# arch, compiler prefix, dlltool machine, objdump file format
for build in "x64 x86_64-w64-mingw32 i386:x86-64 pei-x86-64" "x86 i686-w64-mingw32 i386 pei-i386"; do
  read -r arch prefix machine format <<<"$build"
  "$prefix-objdump" -f "$package/$arch/se2arc.dll" | grep -q "file format $format" ||
    fail "$arch/se2arc.dll is not $format"
  # What Visual C++'s "lib /def:se2arc.def" makes, made by mingw-w64's dlltool.
  "$prefix-dlltool" -m "$machine" -d "$package/se2arc.def" -D se2arc.dll \
    -l "$work/$arch-from-def.lib"
  for library in "$package/$arch/libse2arc.dll.a" "$work/$arch-from-def.lib"; do
    run="$work/run-$arch-$(basename "$library")"
    mkdir "$run"
    "$prefix-gcc" -std=c99 -pedantic -Wall -Werror -static -I "$package/include" \
      "$package/examples/label_circles.c" "$library" -o "$run/label_circles.exe" ||
      fail "the example does not build for $arch with $(basename "$library")"
    if [[ $arch == x86 && -z $wine32 ]]; then
      echo "$arch with $(basename "$library"): built; not run (no 32-bit Wine on this machine)"
      continue
    fi
    cp "$package/$arch/se2arc.dll" "$run/"
    printf '%s\r\n' hq lg0 ly1 lc2 lt1 cn3 '#' 'ci 50 25 10' >"$run/JWC_TEMP.TXT"
    (cd "$run" && wine ./label_circles.exe JWC_TEMP.TXT) ||
      fail "the example failed for $arch with $(basename "$library")"
    # The label at the centre, as long as four half-width characters of text
    # kind 3 (3 mm wide) at the file's scale (1:1, no "hs" line).
    tr -d '\r' <"$run/JWC_TEMP.TXT" | grep -qxF 'ch 50 25 6 0 "R=10' ||
      fail "no label written for $arch with $(basename "$library")"
    echo "$arch with $(basename "$library"): built and ran under Wine"
    passed=$((passed + 1))
  done
done
echo "check_c_package: ok ($passed runs)"
