// Starting a program: the host's main() hands the program's WinMain and resources to the platform.
#pragma once

#include "resources.h"
#include "types.h"

typedef int (*WINMAINPROC)(HINSTANCE instance, HINSTANCE previous, LPSTR cmdline, int show);

// Sets up the platform (settings, drives, display driver), registers the resources, runs WinMain with
// the command line after the program name, shuts the platform down and returns WinMain's result.
// With no display and no headless request it says so in one line on stderr and returns 1.
int RunWin16Program(int argc, char** argv, WINMAINPROC winmain, const RESOURCETABLE* resources);
// The same with no display at all, for a program that asked to run unattended: its windows are kept in
// memory and shown nowhere, no input comes, and a wait for input with no timer due ends the program as
// a closed host window would. Needs no display server.
int RunWin16ProgramWindowless(int argc, char** argv, WINMAINPROC winmain, const RESOURCETABLE* resources);
