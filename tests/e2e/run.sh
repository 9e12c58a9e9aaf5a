#!/usr/bin/env bash
# End-to-end run of the real Windows program under Wine on a virtual X
# display: OK, Cancel, transfer files in another encoding (announced over the
# window, never written), OK without solids (the message box), a window
# position from the settings file and one off every monitor, and a start as
# the host does it, through the batch file under cmd from a folder whose
# path has Japanese characters and a space.
# Usage: tests/e2e/run.sh BUILD_DIR, where BUILD_DIR is a Windows build folder
# holding app/win32/se2arc.exe (the shipped one is windows-x86).
# Screenshots of the main window and the message box (main-window.png,
# message-box.png) and logs go to BUILD_DIR/e2e/. Prints PASS/FAIL per case
# and "N passed, N failed" last; exits non-zero on any failure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 1 || $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR [RELEASE_ZIP]" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
artefacts="$build/e2e"
mkdir -p "$artefacts"
exe="$build/app/win32/se2arc.exe"
bat="$here/../../app/se2arc.bat"
if [[ $# -eq 2 ]]; then
  rm -rf "$artefacts/release"
  mkdir -p "$artefacts/release"
  unzip -q "$2" -d "$artefacts/release" || { echo "FAIL: $2 cannot be extracted"; echo "0 passed, 1 failed"; exit 1; }
  exe="$artefacts/release/se2arc/se2arc.exe"
  bat="$artefacts/release/se2arc/se2arc.bat"
  echo "  program and batch file from $2"
fi
[[ -f $exe ]] || { echo "FAIL: $exe not found" >&2; echo "0 passed, 1 failed"; exit 1; }

# The batch file starts se2arc.exe on 64-bit Windows and se2arc32.exe
# elsewhere: the program under test gets the name the batch file gives its
# kind, and the host's cmd reports the architecture that leads there.
case $(x86_64-w64-mingw32-objdump -f "$exe" | sed -n 's/.*file format //p') in
  pei-x86-64)
    program_name=se2arc.exe
    host_architecture=('x86' 'AMD64')  # a 32-bit host on 64-bit Windows
    ;;
  pei-i386)
    program_name=se2arc32.exe
    host_architecture=('x86' '')  # 32-bit Windows
    ;;
  *) echo "FAIL: $exe is not a Windows program"; echo "0 passed, 1 failed"; exit 1 ;;
esac

golden_in="$here/../golden/small_drawing.in.txt"
golden_out="$here/../golden/small_drawing.out.txt"
no_solid="$here/no_solid.cp932.txt"

export WINEPREFIX="$artefacts/wineprefix"
export WINEDEBUG=-all
# Wine runs with LC_ALL=ja_JP.UTF-8 (code page 932); only Wine gets it, so
# the shell does not warn. Wine needs the Linux locale itself for Japanese
# file names: it is generated into the artefacts folder, not the system.
export LOCPATH="$artefacts/locale"
title_pattern='q736'  # the ASCII part of the Japanese caption
bom=$'\xEF\xBB\xBF'

passed=0
failed=0
xvfb_pid=
app_pid=
work_dirs=()

cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  if [[ -n ${DISPLAY:-} ]]; then wineserver -k 2>/dev/null; fi
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  for dir in "${work_dirs[@]}"; do rm -rf "$dir"; done
}
trap cleanup EXIT

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# --- Display and Wine prefix -------------------------------------------------

display=
for n in $(seq 91 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "FAIL: no free X display"; echo "0 passed, 1 failed"; exit 1; }
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$artefacts/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
if ! wait_for 10 xdpyinfo >/dev/null 2>&1; then
  echo "FAIL: Xvfb did not start"; echo "0 passed, 1 failed"; exit 1
fi

if [[ ! -d $LOCPATH/ja_JP.UTF-8 ]]; then
  mkdir -p "$LOCPATH"
  localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >"$artefacts/localedef.log" 2>&1
fi
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  timeout 180 env LC_ALL=ja_JP.UTF-8 wineboot -i >"$artefacts/wineboot.log" 2>&1
fi
wineserver -p 2>/dev/null  # stays up between the cases
# Japanese text falls back to IPAGothic, whose metrics are close to the
# Japanese UI fonts of Windows (the memo shows its nine lines as there).
registry=(
  'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink|Tahoma|REG_MULTI_SZ|ipag.ttf,IPAGothic'
  'HKCU\Software\Wine\X11 Driver|Decorated|REG_SZ|N'
  'HKCU\Software\Wine\Fonts\Replacements|MS Shell Dlg|REG_SZ|IPAGothic'
)
for entry in "${registry[@]}"; do
  IFS='|' read -r key name type data <<<"$entry"
  timeout 60 env LC_ALL=ja_JP.UTF-8 wine reg add "$key" /v "$name" /t "$type" /d "$data" /f >/dev/null 2>&1
done

# --- Helpers -----------------------------------------------------------------

report() {  # case name, 0 for pass, reason
  if [[ $2 -eq 0 ]]; then
    echo "PASS: $1"
    passed=$((passed + 1))
  else
    echo "FAIL: $1: $3"
    failed=$((failed + 1))
  fi
}

# A fresh folder holding the program and the given transfer file.
new_work() {  # transfer file
  local dir
  dir=$(mktemp -d)
  work_dirs+=("$dir")
  cp "$exe" "$dir/se2arc.exe"
  cp "$1" "$dir/JWC_TEMP.TXT"
  echo "$dir"
}

windows=()
find_windows() { mapfile -t windows < <(xdotool search --onlyvisible --name "$title_pattern" 2>/dev/null); }
count_is() { find_windows; [[ ${#windows[@]} -eq $1 ]]; }

start_app() {  # work folder
  (cd "$1" && exec env LC_ALL=ja_JP.UTF-8 wine ./se2arc.exe >>"$artefacts/wine.log" 2>&1) &
  app_pid=$!
  wait_for 30 count_is 1
}

app_running() { kill -0 "$app_pid" 2>/dev/null; }
app_ended() { ! app_running; }

stop_app() {
  if app_running; then kill "$app_pid" 2>/dev/null; fi
  wait "$app_pid" 2>/dev/null
  app_pid=
}

geometry() {  # window id -> "X Y"
  xdotool getwindowgeometry --shell "$1" 2>>"$artefacts/xdotool.log" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# xdotool's complaint about the focus under Xvfb is harmless; keep it out.
press() {  # window id, key
  xdotool key --window "$1" "$2" 2>>"$artefacts/xdotool.log"
}

# A screenshot of the smallest part of the screen that holds both windows.
shoot_both() {  # window id, window id, file
  local x1 y1 x2 y2 w1 h1 w2 h2
  read -r x1 y1 w1 h1 < <(geometry_size "$1")
  read -r x2 y2 w2 h2 < <(geometry_size "$2")
  local left=$((x1 < x2 ? x1 : x2)) top=$((y1 < y2 ? y1 : y2))
  local right=$((x1 + w1 > x2 + w2 ? x1 + w1 : x2 + w2))
  local bottom=$((y1 + h1 > y2 + h2 ? y1 + h1 : y2 + h2))
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$3"
}

geometry_size() {  # window id -> "X Y WIDTH HEIGHT"
  xdotool getwindowgeometry --shell "$1" 2>>"$artefacts/xdotool.log" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# --- Cases -------------------------------------------------------------------

frame_dx=
frame_dy=

case_ok_converts() {
  local name="Enter (OK) with solids converts and saves the moved window's position"
  local dir
  dir=$(new_work "$golden_in")
  if ! start_app "$dir"; then report "$name" 1 "no window"; stop_app; return; fi
  local main=${windows[0]}
  sleep 1
  import -window "$main" "$artefacts/main-window.png"
  read -r x y < <(geometry "$main")
  # The window starts at (50, 50) without a settings file; what X reports
  # beyond that is Wine's own frame offset, used by the position case.
  frame_dx=$((x - 50))
  frame_dy=$((y - 50))
  echo "  window frame at ($x, $y): Wine's offset ($frame_dx, $frame_dy)"
  # The user moves the window, then presses Enter: the new place is saved.
  xdotool windowmove "$main" $((200 + frame_dx)) $((150 + frame_dy)) 2>>"$artefacts/xdotool.log"
  sleep 0.5
  press "$main" Return
  if ! wait_for 20 app_ended; then report "$name" 1 "program still running after Enter"; stop_app; return; fi
  stop_app
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$golden_out"; then
    cp "$dir/JWC_TEMP.TXT" "$artefacts/ok-JWC_TEMP.TXT"
    report "$name" 1 "JWC_TEMP.TXT differs from the golden file (kept as ok-JWC_TEMP.TXT)"
    return
  fi
  local expected="${bom}200"$'\r\n'"150"$'\r\n'
  if [[ ! -f $dir/se2arc.dat || "$(cat "$dir/se2arc.dat"; echo x)" != "${expected}x" ]]; then
    report "$name" 1 "se2arc.dat does not hold 200/150: $(od -c "$dir/se2arc.dat" 2>&1 | head -2)"
    return
  fi
  report "$name" 0
}

case_cancel_keeps_everything() {
  local name="Esc (Cancel), even from the memo, leaves the transfer file alone and writes no settings"
  local dir
  dir=$(new_work "$golden_in")
  if ! start_app "$dir"; then report "$name" 1 "no window"; stop_app; return; fi
  sleep 0.5
  # The memo takes the focus when clicked (the window is at (50, 50), the
  # memo's client-area rectangle is (280, 5)-(441, 166)).
  xdotool mousemove 400 150 click 1 2>>"$artefacts/xdotool.log"
  sleep 0.3
  press "${windows[0]}" Escape
  if ! wait_for 20 app_ended; then report "$name" 1 "program still running after Esc"; stop_app; return; fi
  stop_app
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$golden_in"; then report "$name" 1 "JWC_TEMP.TXT changed"; return; fi
  if [[ -e $dir/se2arc.dat ]]; then report "$name" 1 "se2arc.dat was written"; return; fi
  report "$name" 0
}

case_no_solid_message() {
  local name="OK without solids shows the message box and stays open"
  local dir
  dir=$(new_work "$no_solid")
  if ! start_app "$dir"; then report "$name" 1 "no window"; stop_app; return; fi
  local main=${windows[0]}
  sleep 0.5
  press "$main" Return
  if ! wait_for 10 count_is 2; then report "$name" 1 "no second window with the title"; stop_app; return; fi
  local box
  for id in "${windows[@]}"; do [[ $id != "$main" ]] && box=$id; done
  sleep 0.5
  shoot_both "$main" "$box" "$artefacts/message-box.png"
  if ! app_running; then report "$name" 1 "program ended instead of staying open"; return; fi
  press "$box" Return
  if ! wait_for 10 count_is 1; then report "$name" 1 "message box did not close on Enter"; stop_app; return; fi
  if ! app_running; then report "$name" 1 "program ended with the message box"; return; fi
  press "$main" Escape
  if ! wait_for 20 app_ended; then report "$name" 1 "Esc did not close the program"; stop_app; return; fi
  stop_app
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$no_solid"; then report "$name" 1 "JWC_TEMP.TXT changed"; return; fi
  if [[ -e $dir/se2arc.dat ]]; then report "$name" 1 "se2arc.dat was written"; return; fi
  report "$name" 0
}

case_position_from_settings() {
  local name="settings 120 / -30 place the window at (120, -30); Alt+N after a move keeps them"
  if [[ -z $frame_dx ]]; then report "$name" 1 "no frame offset measured (first case failed early)"; return; fi
  local dir
  dir=$(new_work "$golden_in")
  printf '%s120\r\n-30\r\n' "$bom" >"$dir/se2arc.dat"
  if ! start_app "$dir"; then report "$name" 1 "no window"; stop_app; return; fi
  local main=${windows[0]}
  sleep 0.5
  read -r x y < <(geometry "$main")
  xdotool windowmove "$main" 300 300 2>>"$artefacts/xdotool.log"
  sleep 0.5
  press "$main" alt+n
  if ! wait_for 20 app_ended; then report "$name" 1 "Alt+N did not close the program"; stop_app; return; fi
  stop_app
  local want_x=$((120 + frame_dx)) want_y=$((-30 + frame_dy))
  if [[ $x -ne $want_x || $y -ne $want_y ]]; then
    report "$name" 1 "window at ($x, $y), expected ($want_x, $want_y)"
    return
  fi
  if [[ "$(cat "$dir/se2arc.dat"; echo x)" != "${bom}120"$'\r\n'"-30"$'\r\n'"x" ]]; then
    report "$name" 1 "se2arc.dat changed on Cancel"
    return
  fi
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$golden_in"; then report "$name" 1 "JWC_TEMP.TXT changed"; return; fi
  report "$name" 0
}

# The words of the host's cmd.exe that runs the batch file, with the
# architecture that cmd reports: PROCESSOR_ARCHITECTURE, and
# PROCESSOR_ARCHITEW6432 where a 32-bit cmd runs on 64-bit Windows. Wine
# quotes each word that holds a space and escapes quotes inside one, so the
# path is a word of its own.
host_cmd() {  # batch file's Windows path, PROCESSOR_ARCHITECTURE, PROCESSOR_ARCHITEW6432
  host_words=(cmd /c set "PROCESSOR_ARCHITECTURE=$2&&" set "PROCESSOR_ARCHITEW6432=$3&&" "$1")
}

case_host_start_through_batch_file() {
  local name="se2arc.bat under cmd from C:\\jww\\外部 変形\\se2arc\\ reporting ${host_architecture[0]}/${host_architecture[1]:-none} starts $program_name, waits for it, and it converts"
  local folder='C:\jww\外部 変形\se2arc'
  local dir="$WINEPREFIX/drive_c/jww/外部 変形/se2arc"
  rm -rf "$WINEPREFIX/drive_c/jww"
  mkdir -p "$dir"
  cp "$exe" "$dir/$program_name"
  cp "$bat" "$dir/se2arc.bat"
  cp "$golden_in" "$dir/JWC_TEMP.TXT"
  # The host runs the batch file and waits for it to end.
  host_cmd "$folder\se2arc.bat" "${host_architecture[@]}"
  (exec env LC_ALL=ja_JP.UTF-8 wine "${host_words[@]}" >>"$artefacts/wine.log" 2>&1) &
  app_pid=$!
  if ! wait_for 30 count_is 1; then report "$name" 1 "no window"; stop_app; return; fi
  sleep 1
  if ! app_running; then report "$name" 1 "cmd ended while the window was open"; stop_app; return; fi
  press "${windows[0]}" Return
  if ! wait_for 20 app_ended; then report "$name" 1 "cmd still running after Enter"; stop_app; return; fi
  stop_app
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$golden_out"; then
    cp "$dir/JWC_TEMP.TXT" "$artefacts/bat-JWC_TEMP.TXT"
    report "$name" 1 "JWC_TEMP.TXT differs from the golden file (kept as bat-JWC_TEMP.TXT)"
    return
  fi
  if [[ ! -f $dir/${program_name%.exe}.dat ]]; then
    report "$name" 1 "no ${program_name%.exe}.dat beside the program"
    return
  fi
  report "$name" 0
}

# The program the batch file starts, for each architecture cmd may report
# (and, on ARM, the Windows build: x64 programs run from Windows 11, build
# 22000, on). Two stand-ins named as the two programs tell which one started.
case_batch_file_chooses_program() {
  local probe="$artefacts/started_probe.exe"
  if ! x86_64-w64-mingw32-gcc -municode -mwindows -O2 -o "$probe" "$here/started_probe.c" \
    2>"$artefacts/probe.log"; then
    report "the batch file's choice of program" 1 "the stand-in program does not build ($artefacts/probe.log)"
    return
  fi
  local folder='C:\jww\外部 変形\choice'
  local dir="$WINEPREFIX/drive_c/jww/外部 変形/choice"
  local key='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion'
  local original_build
  original_build=$(wine reg query "$key" /v CurrentBuildNumber 2>/dev/null | awk '/CurrentBuildNumber/ {print $3}' | tr -d '\r')
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$probe" "$dir/se2arc.exe"
  cp "$probe" "$dir/se2arc32.exe"
  cp "$bat" "$dir/se2arc.bat"
  # PROCESSOR_ARCHITECTURE, PROCESSOR_ARCHITEW6432, Windows build, program
  local cases=(
    "AMD64 - 19045 se2arc.exe"   # 64-bit cmd on 64-bit Windows
    "x86 AMD64 19045 se2arc.exe" # the 32-bit host on 64-bit Windows
    "x86 AMD64 7601 se2arc.exe"  # the same on Windows 7
    "x86 - 19045 se2arc32.exe"   # 32-bit Windows
    "ARM64 - 22631 se2arc.exe"   # Windows 11 on ARM runs x64 programs
    "x86 ARM64 22000 se2arc.exe" # the 32-bit host there
    "x86 ARM64 19045 se2arc32.exe" # Windows 10 on ARM runs x86 programs only
    "IA64 - 7601 se2arc32.exe"   # neither: the 32-bit program
  )
  local entry architecture w6432 windows_build want got
  for entry in "${cases[@]}"; do
    read -r architecture w6432 windows_build want <<<"$entry"
    [[ $w6432 == - ]] && w6432=
    local name="se2arc.bat under cmd reporting $architecture/${w6432:-none} on build $windows_build starts $want"
    wine reg add "$key" /v CurrentBuildNumber /t REG_SZ /d "$windows_build" /f >/dev/null 2>&1
    rm -f "$dir/started.txt"
    host_cmd "$folder\se2arc.bat" "$architecture" "$w6432"
    timeout 60 env LC_ALL=ja_JP.UTF-8 wine "${host_words[@]}" >>"$artefacts/wine.log" 2>&1
    got=$(cat "$dir/started.txt" 2>/dev/null)
    if [[ $got != "$want" ]]; then
      report "$name" 1 "started '${got:-nothing}'"
    else
      report "$name" 0
    fi
  done
  if [[ -n $original_build ]]; then
    wine reg add "$key" /v CurrentBuildNumber /t REG_SZ /d "$original_build" /f >/dev/null 2>&1
  fi
}

case_far_off_position() {
  local name="settings 99999 / 99999, off every monitor, open the window at (50, 50)"
  if [[ -z $frame_dx ]]; then report "$name" 1 "no frame offset measured (first case failed early)"; return; fi
  local dir
  dir=$(new_work "$golden_in")
  printf '%s99999\r\n99999\r\n' "$bom" >"$dir/se2arc.dat"
  if ! start_app "$dir"; then report "$name" 1 "no window"; stop_app; return; fi
  sleep 0.5
  read -r x y < <(geometry "${windows[0]}")
  press "${windows[0]}" Escape
  wait_for 20 app_ended
  stop_app
  local want_x=$((50 + frame_dx)) want_y=$((50 + frame_dy))
  if [[ $x -ne $want_x || $y -ne $want_y ]]; then
    report "$name" 1 "window at ($x, $y), expected ($want_x, $want_y)"
    return
  fi
  report "$name" 0
}

# Of the visible windows with the title, the message box: the one that is
# not at the main window's place, (50, 50) without a settings file.
message_box() {
  local id x y
  for id in "${windows[@]}"; do
    read -r x y < <(geometry "$id")
    if [[ $x -ne $((50 + frame_dx)) || $y -ne $((50 + frame_dy)) ]]; then echo "$id"; return; fi
  done
}

# A transfer file the program cannot write back as it was written: a UTF-8
# file without its byte-order mark (read as code page 932, its Japanese
# texts would come back damaged) and one with a Latin-1 text. The window
# says so as it appears, with the message box over it; OK says it again and
# closes as Cancel does; the file stays byte for byte.
case_not_as_written() {  # case name, transfer file
  local name="$1: announced as the window opens, OK then writes nothing"
  if [[ -z $frame_dx ]]; then report "$name" 1 "no frame offset measured (first case failed early)"; return; fi
  local dir box main
  dir=$(new_work "$2")
  (cd "$dir" && exec env LC_ALL=ja_JP.UTF-8 wine ./se2arc.exe >>"$artefacts/wine.log" 2>&1) &
  app_pid=$!
  # The main window is up, and the message box over it: two windows.
  if ! wait_for 30 count_is 2; then report "$name" 1 "no message box beside the window"; stop_app; return; fi
  sleep 0.5
  box=$(message_box)
  if [[ -z $box ]]; then report "$name" 1 "both windows at the main window's place"; stop_app; return; fi
  press "$box" Return
  if ! wait_for 10 count_is 1; then report "$name" 1 "the message box did not close on Enter"; stop_app; return; fi
  if ! app_running; then report "$name" 1 "the program ended with the first message"; return; fi
  main=${windows[0]}
  press "$main" Return
  if ! wait_for 10 count_is 2; then report "$name" 1 "OK showed no message"; stop_app; return; fi
  sleep 0.5
  box=$(message_box)
  press "${box:-$main}" Return
  if ! wait_for 20 app_ended; then report "$name" 1 "program still running after the second message"; stop_app; return; fi
  stop_app
  if ! cmp -s "$dir/JWC_TEMP.TXT" "$2"; then report "$name" 1 "JWC_TEMP.TXT changed"; return; fi
  if [[ -e $dir/se2arc.dat ]]; then report "$name" 1 "se2arc.dat was written"; return; fi
  report "$name" 0
}

utf8_without_mark=$artefacts/utf8-without-mark.txt
iconv -f CP932 -t UTF-8 "$golden_in" >"$utf8_without_mark"
latin1=$artefacts/latin1.txt
{ cat "$golden_in"; printf 'ch 0 0 1 0 "caf\xe9 au lait\r\n'; } >"$latin1"

case_ok_converts
case_cancel_keeps_everything
case_not_as_written "UTF-8 without its byte-order mark" "$utf8_without_mark"
case_not_as_written "a Latin-1 text" "$latin1"
case_no_solid_message
case_position_from_settings
case_far_off_position
case_host_start_through_batch_file
case_batch_file_chooses_program

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
