REM 選択した図形を DXF に書き出し（Python）
@echo off
goto START
REM #jww
REM #cd
REM #h1
REM #hcDXF に書き出す図形を範囲選択してください
REM #g1
REM #ht10
REM #zw
REM #e
:START
py -3 "%~dp0export_dxf.py" "%~dp0JWC_TEMP.TXT" "%~dp0selection.dxf"
