// Brevix's command line: hard mode, the unattended switches (/SILENT, /VERYSILENT, /DIR=, /LOG=,
// /NOICONS, /ROLLBACK), uninstall (/UNINSTALL=), the answers a silent run gives instead of asking, and the exit
// code of an unattended run.
#pragma once

#include "brevixs.h"

// How much the run shows.
enum {
    SHOW_ALL = 0,      // an ordinary run: the windows and every question
    SHOW_WINDOWS = 1,  // /SILENT: the windows as usual, no questions
    SHOW_NOTHING = 2,  // /VERYSILENT: no window at all
};

// The exit codes of an unattended run.
enum {
    EXIT_INSTALLED = 0,
    EXIT_BADSCRIPT = 1,  // the script could not be read (or the command line is wrong)
    EXIT_WITHERRORS = 2,
    EXIT_ABORTED = 3,
};

extern BYTE silent;                         // a SHOW_ value
extern BYTE noicons;                        // /NOICONS: no program group
extern BYTE rollback;                       // /ROLLBACK: a failed unattended run takes back what it did
extern char givendir[DIRECTORY_SIZE];       // /DIR=: the destination instead of the script's
extern char logpath[LONGLINE_SIZE];         // /LOG=: the log file (a DOS path); empty: no log
extern char uninstallpath[DIRECTORY_SIZE];  // /UNINSTALL=: the installation to take back
extern char badswitch[LONGLINE_SIZE];       // the first argument ReadCommandLine did not take

// Reads the command line (not the one of hard mode); 0, or 1 for an argument it does not know or a
// value that does not fit (badswitch names it).
int16_t ReadCommandLine(LPCSTR cmdline);
// Whether the host's arguments ask for no window at all: one of them is /VERYSILENT.
BOOL WantsNoWindow(int argc, char** argv);
// What a silent run answers a message box of this type (logged with its text): a skip question Yes,
// a question Yes, OK/Cancel Cancel, a notice OK.
int SilentAnswer(LPCSTR text, UINT type);
// The exit code of a run that ended with this error code.
int ExitCodeOf(WORD error);
