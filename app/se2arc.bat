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
rem 64 ビットの Windows では 64 ビット版の se2arc.exe、それ以外では 32 ビット版の
rem se2arc32.exe を起動する。Jw_cad が 32 ビットで動いているとき、この cmd は x86 と
rem 答え、マシン本来の種類は PROCESSOR_ARCHITEW6432 にある。ARM 版の Windows は
rem 11（ビルド 22000）から x64 のプログラムを動かせる。
setlocal
set ARCH=%PROCESSOR_ARCHITECTURE%
if defined PROCESSOR_ARCHITEW6432 set ARCH=%PROCESSOR_ARCHITEW6432%
set PROGRAM=se2arc32.exe
if /i "%ARCH%"=="AMD64" set PROGRAM=se2arc.exe
if /i not "%ARCH%"=="ARM64" goto RUN
set BUILD=0
for /f "tokens=3" %%b in ('reg query "HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion" /v CurrentBuildNumber 2^>nul') do set BUILD=%%b
if %BUILD% GEQ 22000 set PROGRAM=se2arc.exe
:RUN
start "" /w "%~dp0%PROGRAM%"
