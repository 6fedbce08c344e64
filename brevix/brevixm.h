// The Program Manager group: one DDE conversation that creates the group and its items.
#pragma once

#include <string>

#include "wndclass.h"

// How the group step stands when the initiate returns.
enum {
    GROUP_SENT = 0,      // the commands are on their way; the server's terminate ends the conversation
    GROUP_STOPPED = 1,   // a stop marker: nothing sent, nothing reported
    GROUP_FAILED = 2,    // the script ended inside the group lines
    GROUP_NOSERVER = 3,  // no server answered
};

extern WORD ddestate;              // 0 nothing sent, 1 commands posted, 2 acknowledged and terminating, 3 ended
extern HWND ddeserver;             // the server whose answer was taken
extern DDEMEMORY_CLASS ddememory;  // the command block while it is on its way
extern ATOM_CLASS ddeatom;         // "PROGMAN" while the initiate is sent
extern BYTE dderefused;            // the server did not acknowledge the commands as carried out

// Broadcasts the initiate from the main window; returns a GROUP_ value.
int StartGroup(HWND hwnd);
// WM_DDE_ACK to the main window.
void GroupAck(HWND hwnd, WPARAM wparam, LPARAM lparam);
// WM_DDE_TERMINATE to the main window: TRUE when it ends the conversation the group step began.
BOOL GroupTerminate(HWND hwnd, WPARAM wparam);
// Sends these commands instead of the script's group lines (the uninstall's); a GROUP_ value.
int StartCommands(HWND hwnd, const std::string& commands);
// Reads past the group lines without sending anything (/NOICONS); 0, or 1 when the script ends there.
int16_t SkipGroup();
// Reads the group line, the item-count line and the items into command (nothing for @@NONE@@ on the
// group line): GROUP_SENT when command is to be sent (empty for a stop marker on the group line),
// GROUP_STOPPED for a stop marker on the item count, GROUP_FAILED when the script ends.
int ReadGroupCommands(std::string& command);
// Reads the next item line and appends its AddItem command; 0, or 1 when the script has ended.
int16_t AddItemCommand(std::string& command);
