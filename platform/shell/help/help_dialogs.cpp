// The viewer's two dialogs. Search: a keyword typed or chosen from the list of every keyword, Show
// Topics lists the topics that have it, Go To shows the one chosen. History: the topics seen, most
// recent first.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "kernel/charset.h"
#include "shell/help/help_viewer.h"

namespace help {
namespace {

// The order of the keyword list. A keyword comes before longer ones that begin with it, so "Print"
// precedes "Printer". The casts matter because tolower is undefined for negative values, which
// accented characters can be where char is signed.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return tolower(static_cast<unsigned char>(x)) < tolower(static_cast<unsigned char>(y));
    });
}

// Centres a dialog over its owner.
void Centre(HWND dlg) {
    RECT owner, mine;
    // With no owner the dialog is centred on the desktop.
    GetWindowRect(GetWindow(dlg, GW_OWNER) ? GetWindow(dlg, GW_OWNER) : GetDesktopWindow(), &owner);
    GetWindowRect(dlg, &mine);
    int w = mine.right - mine.left, h = mine.bottom - mine.top;
    // An owner from 100 to 500 and a dialog 272 wide give x = 100 + (400 - 272) / 2 = 164.
    int x = owner.left + (owner.right - owner.left - w) / 2, y = owner.top + (owner.bottom - owner.top - h) / 2;
    // Keeps the whole dialog on the screen. The inner max holds the upper bound at 0 for a dialog
    // larger than the screen, because std::clamp needs its bounds in order.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
    MoveWindow(dlg, x, y, w, h, FALSE);
}

// The text of one row, or "" when index names no row, such as the -1 of a list without a
// selection.
std::string ListText(HWND list, int index) {
    int length = int(SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0));
    if (length < 0) return "";
    // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes, so there is room for
    // one more character until the resize drops it.
    std::string text(size_t(length) + 1, '\0');
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(&text[0]));
    text.resize(size_t(length));
    return text;
}

// Makes one of two push buttons the default, with its thick border.
void SetDefault(HWND dlg, int id, int other) {
    // This settles which button Enter presses; the two style messages change only how the buttons
    // look, so all three are needed to keep them in step.
    SendMessage(dlg, DM_SETDEFID, WPARAM(id), 0);
    SendDlgItemMessage(dlg, other, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendDlgItemMessage(dlg, id, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// ---- Search --------------------------------------------------------------------------------------------

struct Search {
    const HelpFile* file;
    // Indexes into file->topics, row for row with the list box: GoTo turns a row into a topic
    // through it, so both must be filled and cleared together.
    std::vector<int> shown;  // the topics in the topic list
    // An index into file->topics, still -1 if the dialog is cancelled.
    int chosen = -1;
};
// The state of the dialog now open. SearchProc and its helpers reach it here, as the dialog is
// created with a parameter of 0.
Search* search = nullptr;

// Go To starts disabled because the topic list is empty until ShowTopics fills it.
const DLGITEMDEF kSearchItems[] = {
    LText("Type a &word, or select one from the list.\nThen choose Show Topics.", -1, 6, 4, 196, 18),
    EditText(IDC_SEARCH_WORD, 6, 24, 196, 12, ES_AUTOHSCROLL),
    ListBox(IDC_SEARCH_KEYWORDS, 6, 38, 196, 58, WS_VSCROLL | WS_TABSTOP),
    DefPushButton("&Show Topics", IDC_SEARCH_SHOW, 210, 24, 56, 14),
    PushButton("Cancel", IDCANCEL, 210, 42, 56, 14),
    Control("", -1, "STATIC", SS_BLACKRECT, 0, 102, 272, 1),
    LText("Select a &topic, then choose Go To.", -1, 6, 108, 196, 10),
    ListBox(IDC_SEARCH_TOPICS, 6, 120, 196, 46, WS_VSCROLL | WS_TABSTOP),
    PushButton("&Go To", IDC_SEARCH_GOTO, 210, 120, 56, 14, WS_DISABLED),
};
const DLGTEMPLATEDEF kSearchDialog = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,       0,      272, 172, "Search", "Helv", 8, kSearchItems,
    int(sizeof kSearchItems / sizeof kSearchItems[0]),  nullptr, nullptr};

// Gathers every topic's keywords, each once whatever its case; the spelling met first is the one
// listed. "Print" in one topic and "PRINT" in a later one give the single row "Print".
void FillKeywords(HWND dlg, const HelpFile& file) {
    std::vector<std::string> keywords;
    for (const Topic& topic : file.topics)
        for (const std::string& keyword : topic.keywords)
            if (std::none_of(keywords.begin(), keywords.end(),
                             [&](const std::string& k) { return kernel::AnsiEqualNoCase(k, keyword); }))
                keywords.push_back(keyword);
    std::sort(keywords.begin(), keywords.end(), LessNoCase);
    HWND list = GetDlgItem(dlg, IDC_SEARCH_KEYWORDS);
    for (const std::string& keyword : keywords) SendMessage(list, LB_ADDSTRING, 0, LPARAM(keyword.c_str()));
}

// Lists the topics that have the selected keyword, then moves the focus and the default button on
// to the dialog's second step, so that Enter goes to the topic.
void ShowTopics(HWND dlg) {
    HWND keywords = GetDlgItem(dlg, IDC_SEARCH_KEYWORDS);
    int index = int(SendMessage(keywords, LB_GETCURSEL, 0, 0));
    HWND topics = GetDlgItem(dlg, IDC_SEARCH_TOPICS);
    // The old topics go even when no keyword is selected, so the list cannot show topics of an
    // earlier keyword.
    SendMessage(topics, LB_RESETCONTENT, 0, 0);
    search->shown.clear();
    if (index < 0) {
        MessageBeep(0);
        EnableWindow(GetDlgItem(dlg, IDC_SEARCH_GOTO), FALSE);
        return;
    }
    // The keyword is read back from the list, not from the edit box, where only its beginning may
    // have been typed.
    std::string keyword = ListText(keywords, index);
    for (size_t t = 0; t < search->file->topics.size(); ++t) {
        const Topic& topic = search->file->topics[t];
        // Must ignore case as FillKeywords does, or topics whose spelling was merged into another
        // row would be missed.
        if (std::any_of(topic.keywords.begin(), topic.keywords.end(),
                        [&](const std::string& k) { return kernel::AnsiEqualNoCase(k, keyword); })) {
            search->shown.push_back(int(t));
            SendMessage(topics, LB_ADDSTRING, 0, LPARAM(topic.title.c_str()));
        }
    }
    // There is a first row to select, since each listed keyword came from at least one topic.
    SendMessage(topics, LB_SETCURSEL, 0, 0);
    EnableWindow(GetDlgItem(dlg, IDC_SEARCH_GOTO), TRUE);
    SetDefault(dlg, IDC_SEARCH_GOTO, IDC_SEARCH_SHOW);
    SetFocus(topics);
}

void GoTo(HWND dlg) {
    int index = int(SendDlgItemMessage(dlg, IDC_SEARCH_TOPICS, LB_GETCURSEL, 0, 0));
    // Covers LB_ERR, which is negative, when no topic is selected.
    if (index < 0 || size_t(index) >= search->shown.size()) {
        MessageBeep(0);
        return;
    }
    // Turns the row into a topic number: with shown {4, 9, 12}, row 1 chooses topic 9.
    search->chosen = search->shown[size_t(index)];
    EndDialog(dlg, IDOK);
}

BOOL SearchProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        Centre(dlg);
        FillKeywords(dlg, *search->file);
        SendDlgItemMessage(dlg, IDC_SEARCH_WORD, EM_LIMITTEXT, 128, 0);
        SetFocus(GetDlgItem(dlg, IDC_SEARCH_WORD));
        // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
        // focus to a control of its own choosing.
        return FALSE;
    case WM_COMMAND:
        switch (wparam) {
        case IDC_SEARCH_WORD:
            // Typing chooses the first keyword that begins with what was typed.
            if (HIWORD(lparam) == EN_CHANGE) {
                // Holds the 128 characters the edit is limited to, and the terminating zero.
                char word[130];
                GetDlgItemText(dlg, IDC_SEARCH_WORD, word, sizeof word);
                // The search starts at the top of the list. Empty or unmatched text clears the
                // selection instead, so that Show Topics beeps rather than using a keyword left
                // from before.
                if (!word[0] ||
                    SendDlgItemMessage(dlg, IDC_SEARCH_KEYWORDS, LB_SELECTSTRING, WPARAM(-1), LPARAM(word)) == LB_ERR)
                    SendDlgItemMessage(dlg, IDC_SEARCH_KEYWORDS, LB_SETCURSEL, WPARAM(-1), 0);
                // A changed word makes Show Topics the next step again, undoing the switch made by
                // ShowTopics.
                SetDefault(dlg, IDC_SEARCH_SHOW, IDC_SEARCH_GOTO);
            }
            return TRUE;
        case IDC_SEARCH_KEYWORDS:
            if (HIWORD(lparam) == LBN_SELCHANGE) {
                HWND list = GetDlgItem(dlg, IDC_SEARCH_KEYWORDS);
                std::string keyword = ListText(list, int(SendMessage(list, LB_GETCURSEL, 0, 0)));
                HWND edit = GetDlgItem(dlg, IDC_SEARCH_WORD);
                // Kept from choosing again while the edit follows the list.
                SendMessage(edit, WM_SETTEXT, 0, LPARAM(keyword.c_str()));
                SetDefault(dlg, IDC_SEARCH_SHOW, IDC_SEARCH_GOTO);
            } else if (HIWORD(lparam) == LBN_DBLCLK) {
                // The clicks have already selected the row, which is where ShowTopics takes its
                // keyword from.
                ShowTopics(dlg);
            }
            return TRUE;
        case IDC_SEARCH_SHOW: ShowTopics(dlg); return TRUE;
        case IDC_SEARCH_TOPICS:
            if (HIWORD(lparam) == LBN_DBLCLK) GoTo(dlg);
            return TRUE;
        case IDC_SEARCH_GOTO: GoTo(dlg); return TRUE;
        case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// ---- History -------------------------------------------------------------------------------------------

const std::vector<int>* history = nullptr;
// Set, with history, only while HistoryDialog runs; HistoryProc depends on both.
const HelpFile* history_file = nullptr;
// A topic index, not a row; -1 until one is chosen.
int history_chosen = -1;

const DLGITEMDEF kHistoryItems[] = {
    ListBox(IDC_HISTORY_LIST, 6, 6, 170, 100, WS_VSCROLL | WS_TABSTOP),
    DefPushButton("&Go To", IDC_HISTORY_GOTO, 182, 6, 50, 14),
    PushButton("Cancel", IDCANCEL, 182, 24, 50, 14),
};
const DLGTEMPLATEDEF kHistoryDialog = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                       0,
                                       0,
                                       238,
                                       112,
                                       "Help History",
                                       "Helv",
                                       8,
                                       kHistoryItems,
                                       int(sizeof kHistoryItems / sizeof kHistoryItems[0]),
                                       nullptr,
                                       nullptr};

// Rows follow the order of history, so the row indexes it directly. With history {7, 2, 5}, row 1
// chooses topic 2. An empty history has no selection and only beeps.
void HistoryGoTo(HWND dlg) {
    int index = int(SendDlgItemMessage(dlg, IDC_HISTORY_LIST, LB_GETCURSEL, 0, 0));
    if (index < 0 || size_t(index) >= history->size()) {
        MessageBeep(0);
        return;
    }
    history_chosen = (*history)[size_t(index)];
    EndDialog(dlg, IDOK);
}

BOOL HistoryProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG: {
        Centre(dlg);
        HWND list = GetDlgItem(dlg, IDC_HISTORY_LIST);
        // Each number must be a valid index into the file's topics. A topic seen twice is listed
        // twice if history holds it twice.
        for (int topic : *history)
            SendMessage(list, LB_ADDSTRING, 0, LPARAM(history_file->topics[size_t(topic)].title.c_str()));
        // Selects the first entry, so Enter goes to it without further choice.
        SendMessage(list, LB_SETCURSEL, 0, 0);
        SetFocus(list);
        return FALSE;
    }
    case WM_COMMAND:
        // A double click does what Go To does; other notifications from the list change nothing.
        if (wparam == IDC_HISTORY_LIST && HIWORD(lparam) == LBN_DBLCLK) HistoryGoTo(dlg);
        else if (wparam == IDC_HISTORY_GOTO || wparam == IDOK) HistoryGoTo(dlg);
        else if (wparam == IDCANCEL) EndDialog(dlg, IDCANCEL);
        return TRUE;
    default: return FALSE;
    }
}
}  // namespace

// Returns an index into file.topics, or -1 when cancelled. The state points at this function's own
// copy of the file, which lives until the modal dialog has closed.
int SearchDialog(HWND owner, HelpFile file) {
    Search state;
    state.file = &file;
    // The modal dialog runs its own message loop, in which another search could be opened; putting
    // the outer state back lets the first dialog carry on.
    Search* outer = search;
    search = &state;
    DialogBoxIndirectParam(0, &kSearchDialog, owner, SearchProc, 0);
    search = outer;
    return state.chosen;
}

// Returns the topic chosen, or -1 when cancelled. Topics must come in the order they are to be
// listed.
int HistoryDialog(HWND owner, HelpFile file, std::vector<int> topics) {
    history = &topics;
    history_file = &file;
    // Cleared before each run, or a cancelled dialog would return the choice made in an earlier
    // one.
    history_chosen = -1;
    DialogBoxIndirectParam(0, &kHistoryDialog, owner, HistoryProc, 0);
    int chosen = history_chosen;
    // The pointers refer to this call's parameters, which end with it, so they are not kept.
    history = nullptr;
    history_file = nullptr;
    return chosen;
}

}  // namespace help
