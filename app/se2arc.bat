REM 円周ソリッドを円・円弧に変換
@echo off
goto START
REM #jww
REM #cd
REM #h1
REM #hc変換する円周ソリッドを範囲選択してください
REM #g1
REM #ht10
REM #zz
REM #zw
REM #zc
REM #e
:START
start "" /w "%~dp0se2arc.exe"
