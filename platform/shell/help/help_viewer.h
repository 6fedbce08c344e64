// The help viewer: a top-level window of its own with a menu, the button bar (Contents, Search, Back,
// History) and the topic view, showing one help file at a time. WinHelp opens it; there is at most one.
#pragma once

#include <string>
#include <vector>

#include "shell/help/help_file.h"
#include "win16.h"

namespace help {

// Opens the viewer on a topic of a help file read from host_path, or, when it is open already, takes
// the new file (unless it shows that one already) and goes to the topic. Brings the viewer forward.
void ShowViewer(HelpFile file, const std::string& host_path, int topic);
// The open viewer's file when it shows the file at host_path, else null.
const HelpFile* ViewerFileAt(const std::string& host_path);
void CloseViewer();

HWND ViewerWindow();  // 0 when it is not open

// Button and control ids of the viewer and its dialogs.
enum {
    IDC_HELP_CONTENTS = 0x101,
    IDC_HELP_SEARCH = 0x102,
    IDC_HELP_BACK = 0x103,
    IDC_HELP_HISTORY = 0x104,
    IDM_HELP_EXIT = 0x110,
    IDM_HELP_COPY = 0x111,
    IDM_HELP_ABOUT = 0x112,
    IDC_SEARCH_WORD = 0x120,
    IDC_SEARCH_KEYWORDS = 0x121,
    IDC_SEARCH_SHOW = 0x122,
    IDC_SEARCH_TOPICS = 0x123,
    IDC_SEARCH_GOTO = 0x124,
    IDC_HISTORY_LIST = 0x130,
    IDC_HISTORY_GOTO = 0x131,
};

// The dialogs of the button bar, owned by the viewer: the topic chosen, or -1 when cancelled. They work
// on copies: a program may give the viewer another file while one is open.
int SearchDialog(HWND owner, HelpFile file);
int HistoryDialog(HWND owner, HelpFile file, std::vector<int> history);

}  // namespace help
