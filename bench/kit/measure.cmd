@echo off
rem The measurement kit: measures the crosshair on this machine beside the floor programs, and asks
rem what only Windows can tell, in about 15 minutes. It writes measure-report.txt beside it and ends
rem with one line "measure: N ran, M skipped, K failed"; the exit code is 0 only when nothing failed.
rem Start it from this folder on a Windows desktop (a double-click, or from a console; as
rem administrator as well, for the one question about elevated windows), leave the desktop alone while
rem it runs, and send measure-report.txt back. --short runs every measurement briefly.
setlocal
rem Started by a double-click, cmd.exe's command line names this script: the window then waits for a
rem key at the end, so that the summary can be read.
set "TQ_WAIT="
echo(%cmdcmdline%| find /i "%~nx0" >nul && set "TQ_WAIT=--wait-when-alone"
"%~dp0TQMeasure.exe" %TQ_WAIT% %*
exit /b %errorlevel%
