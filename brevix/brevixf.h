// Copying the file list: one line per call, disk prompts, retries, skipping and quitting.
#pragma once

#include "win16.h"

// Controls of the status dialog that show the file in hand.
enum {
    IDC_DESTINATIONFILE = 101,
    IDC_SOURCEFILE = 102,
};

extern WORD filestotal;     // file lines in the file list
extern WORD filesdone;      // copied or skipped so far
extern int16_t disk;        // disk changes asked for; the disk in the drive is disk + 1
extern int16_t stepresult;  // 0, 1 when the file list ended early, 7 when the user quit
extern int16_t quit;        // the user confirmed "Quit installation"
extern HWND statusdialog;   // the status dialog while it is open
extern char startfolder[];  // the current directory Brevix started in (the first disk's folder)

// The folder the disk in hand is read from, into folder (size bytes): source, or when source's drive
// is not mapped, startfolder for the first disk and its sibling DISKn for disk n.
void SourceFolder(LPSTR folder, int size);

// Processes the next line of the file list inside the status dialog hdlg. The files it copies wait
// beside their places and are put there together, a few hundred at a time and when the list ends.
void CopyNextFile(HWND hdlg);
// Puts the files that wait in their places (when the step ends some other way: a quit between files).
void PlaceWaitingFiles(HWND hdlg);
// Installs the file of one file line; with counted, a file installed adds 1 to filesdone. 0, or the
// error code 3, 9, 10, 11, 12 or 15.
int16_t InstallFile(HWND hdlg, LPCSTR line, BOOL counted);
