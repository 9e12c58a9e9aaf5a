REM 選択した円に半径を記入（C）
@echo off
goto START
REM #jww
REM #cd
REM #h1
REM #hc半径を記入する円を範囲選択してください
REM #g1
REM #ht10
REM #zc
REM #e
:START
"%~dp0label_circles.exe" "%~dp0JWC_TEMP.TXT"
