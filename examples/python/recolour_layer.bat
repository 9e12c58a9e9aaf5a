REM 現在のレイヤの図形を線色５に（Python）
@echo off
goto START
REM #jww
REM #cd
REM #h1
REM #hc線色を変える図形を範囲選択してください
REM #g1
REM #ht10
REM #zz
REM #zw
REM #zc
REM #e
:START
py -3 "%~dp0recolour_layer.py" "%~dp0JWC_TEMP.TXT" 5
