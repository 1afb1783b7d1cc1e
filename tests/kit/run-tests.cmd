@echo off
rem The NormDialog test kit: runs every test of both bitnesses on this machine.
rem Start it from an elevated prompt (Run as administrator):
rem   run-tests.cmd [--sample] [--filter=PATTERNS] [--jobs=N]
rem Results: results\junit.xml and results\summary.txt beside this file. Exit code 0 when nothing
rem failed, 1 when something did, 2 when the run could not start, 3 when it was stopped.
setlocal
"%~dp0x64\run_test_kit.exe" %*
exit /b %errorlevel%
