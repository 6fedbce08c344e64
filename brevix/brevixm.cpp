// The Program Manager group: the initiate, one execute request with every command, and the terminate.
#include "brevixm.h"

#include <cstring>

#include "brevixl.h"
#include "brevixs.h"
#include "brevixu.h"

WORD ddestate = 0;
HWND ddeserver = 0;
DDEMEMORY_CLASS ddememory;
ATOM_CLASS ddeatom;
BYTE dderefused = 0;

namespace {

int outcome = GROUP_NOSERVER;         // of the initiate in progress
BYTE answered = 0;                    // a server takes the group's commands: the record notes the group
const std::string* preset = nullptr;  // commands given instead of the script's group lines

void Terminate(HWND hwnd) { PostMessage(ddeserver, WM_DDE_TERMINATE, WPARAM(hwnd), 0); }

// The answer to the initiate: the commands go to this server.
void Answered(HWND hwnd, HWND server) {
    ddeserver = server;
    std::string command;
    if (preset) {
        command = *preset;
        outcome = GROUP_SENT;
    } else {
        answered = 1;
        outcome = ReadGroupCommands(command);
        answered = 0;
    }
    // The block holds the whole text, however long it is.
    if (outcome == GROUP_SENT && ddememory.Alloc(DWORD(command.size() + 1))) {
        ddememory.Lock();
        if (char* block = ddememory.Getp_mem()) {
            std::memcpy(block, command.c_str(), command.size() + 1);
            ddememory.Unlock();
            ddestate = 1;
            PostMessage(ddeserver, WM_DDE_EXECUTE, WPARAM(hwnd), MAKELONG(0, ddememory.Gethmem()));
            return;
        }
        ddememory.Free();
    }
    if (outcome == GROUP_SENT) outcome = GROUP_FAILED;  // no memory for the commands
    stop = 1;
    ddememory.Free();
    Terminate(hwnd);
}

}  // namespace

int StartCommands(HWND hwnd, const std::string& commands) {
    preset = &commands;
    const int result = StartGroup(hwnd);
    preset = nullptr;
    return result;
}

int16_t SkipGroup() {
    std::string unused;
    return ReadGroupCommands(unused) == GROUP_FAILED ? 1 : 0;
}

// Reads the group line, the item-count line and the items into command; GROUP_SENT when command is
// to be sent (an empty one for a stop marker on the group line), GROUP_STOPPED for a stop marker on
// the item count, GROUP_FAILED when the script ends.
int ReadGroupCommands(std::string& command) {
    char line[SHORTLINE_SIZE];
    if (ReadLine(line, sizeof line)) return GROUP_FAILED;
    if (lstrstr(line, "@@STOP@@") >= 0) return GROUP_SENT;
    if (lstrstr(line, "@@NONE@@") < 0) {
        if (answered) GroupBefore(line);
        command += "[CreateGroup(";
        command += line;
        command += ")][ShowGroup(";
        command += line;
        command += ", 1)]";
    }
    if (ReadLine(line, sizeof line)) return GROUP_FAILED;
    const int16_t count = GetCount(line);
    for (int16_t i = 0; i < count; i++)
        if (AddItemCommand(command)) return GROUP_FAILED;
    return stop ? GROUP_STOPPED : GROUP_SENT;
}

int StartGroup(HWND hwnd) {
    outcome = GROUP_NOSERVER;
    const ATOM atom = ddeatom.Add("PROGMAN");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, WPARAM(hwnd), MAKELONG(atom, atom));
    ddeatom.Delete();
    if (outcome == GROUP_NOSERVER && !preset) {
        // Nobody to send to; the group lines are read past, so that the next step reads its own.
        std::string unused;
        if (ReadGroupCommands(unused) == GROUP_FAILED) stop = 1;
    }
    return outcome;
}

void GroupAck(HWND hwnd, WPARAM wparam, LPARAM lparam) {
    if (ddestate == 0) {
        const ATOM atom = ddeatom.Getatom();
        if (!atom || outcome != GROUP_NOSERVER || LOWORD(lparam) != atom || HIWORD(lparam) != atom) return;
        // The server added both atoms once more for its answer.
        GlobalDeleteAtom(LOWORD(lparam));
        GlobalDeleteAtom(HIWORD(lparam));
        Answered(hwnd, HWND(wparam));
    } else if (ddestate == 1 && HWND(wparam) == ddeserver) {
        // The block comes back to be freed; without DDE_FACK the server did not carry out every command.
        ddestate = 2;
        dderefused = (LOWORD(lparam) & DDE_FACK) ? 0 : 1;
        ddememory.Free();
        Terminate(hwnd);
    }
}

BOOL GroupTerminate(HWND hwnd, WPARAM wparam) {
    if ((ddestate != 1 && ddestate != 2) || HWND(wparam) != ddeserver) return FALSE;
    if (ddestate == 1) {
        // The server ended the conversation before it acknowledged the commands: answer it. What it
        // did with them is not known.
        ddememory.Free();
        dderefused = 1;
        Terminate(hwnd);
    }
    ddestate = 3;
    return TRUE;
}

int16_t AddItemCommand(std::string& command) {
    char line[LONGLINE_SIZE];
    if (ReadLine(line, sizeof line)) return 1;
    ExpandMacros(line, sizeof line, FALSE);
    Log(std::string("item line: ") + line);
    command += "[AddItem(";
    command += line;
    command += ")]";
    return 0;
}
