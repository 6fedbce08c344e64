// The file dialogs: File Open picks an existing file, File Save as a name to save under. Either leaves
// the chosen file as a full path in filename and as the reopen record in of; the file messages name it.
#pragma once

#include "win16.h"
#include "wndfile.h"

// Control ids of the templates "FILEOPENDB" and "FILESAVEASDB".
enum {
    IDD_FILENAME = 50,  // the name field
    IDD_FILEDIR = 51,   // the current directory
    IDD_FILELIST = 52,  // the files (File Open only)
    IDD_FILEDIRS = 53,  // the directories and drives
};

// The messages FILEDB_CLASS::FileMessage shows.
enum {
    FILEMSG_NOMEMORY = 0,      // "Memory error, task aborted"
    FILEMSG_NOOPEN = 1,        // "Cannot open file %s"
    FILEMSG_WRONGTYPE = 2,     // "File %s is wrong type"
    FILEMSG_NOCREATE = 3,      // "Cannot create file %s"
    FILEMSG_REPLACE = 4,       // "Replace existing %s" (Yes and No)
    FILEMSG_WRONGVERSION = 5,  // "File %s is wrong version"
};

class FILEDB_CLASS : public FILE_CLASS {
public:
    char filename[96];       // the chosen file's full path (ANSI); the dialogs' working buffer meanwhile
    char filespec[16];       // File Open's pattern, also the name picked in its file list
    char defaultspec[6];     // the default pattern; Save as adds its part from the second character on
    char caption[41];        // replaces the templates' caption when not empty
    char description[41];    // description mode, which the programs do not use
    LPCSTR applicationname;  // caption of the message boxes
    WORD status;
    WORD head;            // 0: plain mode
    BYTE flag;            // bit 0: centre the dialog over its owner
    HINSTANCE hinstance;  // whose templates the dialogs use

    FILEDB_CLASS();

    // 1 when a file was chosen, 0 on Cancel.
    int FileOpen(HWND hwnd, int f);
    // 1 when the chosen file was created (empty), 2 when it exists and can be written, 0 on Cancel.
    int FileSaveas(HWND hwnd, int f);
    // Shows one of the FILEMSG_ messages about the name part of filename; returns the button pressed.
    int FileMessage(HWND hwnd, int code);

    void Setdefaultspec(LPCSTR pattern) { lstrcpyn(defaultspec, pattern, int(sizeof defaultspec)); }
    void Setapplicationname(LPCSTR text) { applicationname = text; }
    void Sethinstance(HINSTANCE handle) { hinstance = handle; }
    LPSTR Getfilename() { return filename; }
    LPSTR Getfilespec() { return filespec; }
    void Setfilespec(LPCSTR pattern) { lstrcpyn(filespec, pattern, int(sizeof filespec)); }

    // For the dialog procedures: the object whose dialog is open, and the undoing of a dialog that
    // chose nothing (filename and of as they were when it opened).
    static FILEDB_CLASS* Active();
    void Keep();
    void Restore();

private:
    int Run(HWND hwnd, int f, DLGPROC procedure, LPCSTR templatename);
    char keptfilename[96];
    OFSTRUCT keptof;
};

// The dialog procedures of "FILEOPENDB" and "FILESAVEASDB"; they work on the object whose FileOpen or
// FileSaveas runs them.
BOOL FILEOPENPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
BOOL FILESAVEASPROC(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
