@echo off
rem Runs every test program of this folder in turn, each with its output in a log file beside it
rem (NAME.log), and ends with one line "N passed, M failed, K skipped"; the exit code is 0 only when
rem nothing failed. Arguments are handed to every test program, e.g. --gtest_filter=*Lines*.
rem Start it from this folder on a Windows desktop: a double-click, or from a console.
setlocal
rem Started by a double-click, cmd.exe's command line names this script: the window then waits for a
rem key at the end, so that the summary can be read.
set "TQ_WAIT="
echo(%cmdcmdline%| find /i "%~nx0" >nul && set "TQ_WAIT=--wait-when-alone"
"%~dp0TQTestRun.exe" %TQ_WAIT% @TQ_TEST_PROGRAMS@ -- %*
exit /b %errorlevel%
