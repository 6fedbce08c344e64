// Drillo's dialog procedures.
#pragma once

#include "win16.h"

// Stretches the top-left width x height pixels of a picture over a control's client area, once the
// control has painted itself.
void PaintPicture(HWND control, HBITMAP picture, int width, int height);

// The About box "HELPABOUTDB": the program's picture and its product line.
BOOL HELPABOUT(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);

enum {
    IDD_ABOUTPICTURE = 200,
};

// The card list editor "CARDSEDITDB": the cards by their front texts, with Add, Insert, Delete and Edit.
BOOL CARDSEDIT(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
// The card editor of the current card: "EDITCARDDB" (texts only) in simple mode, "EDITITEMDB" (texts,
// colours, italics, bitmap and wave names) in complex mode. OK stores the values in the card and ends
// with CARDEDITOR_STORED; Escape ends with CARDEDITOR_CANCELLED and leaves the card as it was.
enum { CARDEDITOR_STORED = 1, CARDEDITOR_CANCELLED = 2 };
BOOL EDITITEM(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
// The drill settings "CARDSSETUPDB"; ends with 1 when they were stored, 0 on Cancel.
BOOL CARDSSETUP(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);

// Controls of the editing dialogs.
enum {
    IDD_HELP = 3,  // the Help buttons of the card list editor and the card editor
    IDD_EDIT = 210,
    IDD_FRONTTEXT = 211,
    IDD_FRONTBMP = 212,
    IDD_FRONTWAV = 213,
    IDD_BACKTEXT = 214,
    IDD_BACKBMP = 215,
    IDD_BACKWAV = 216,
    IDD_CARDLIST = 220,
    IDD_FRONTCOLOR = 221,
    IDD_BACKCOLOR = 222,
    IDD_ADD = 230,
    IDD_INSERT = 231,
    IDD_DELETE = 232,
    IDD_SIMPLE = 240,
    IDD_COMPLEX = 241,
    IDD_VERTICAL = 242,
    IDD_HORIZONTAL = 243,
    IDD_TEN = 244,
    IDD_TWENTY = 245,
    IDD_ALL = 246,
    IDD_CUSTOM = 247,
    IDD_NONE = 248,
    IDD_TWO = 249,
    IDD_THREE = 250,
    IDD_FOUR = 251,
    IDD_FRONTITALICS = 252,
    IDD_BACKITALICS = 253,
    IDD_FRONTBMPS = 254,
    IDD_BACKBMPS = 255,
    IDD_FRONTWAVS = 256,
    IDD_BACKWAVS = 257,
    IDD_CUSTOMCOUNT = 258,
    IDD_TIMESFRAME = 259,
    IDD_BUTTONSFRAME = 260,
    IDD_FRONTLABEL = 261,
    IDD_BACKLABEL = 262,
    IDD_FRONTBMPLABEL = 290,
    IDD_FRONTWAVLABEL = 291,
    IDD_BACKBMPLABEL = 292,
    IDD_BACKWAVLABEL = 293,
    IDD_SETUPHELP = 998,
};

// The colour lists of the card editor and the setup dialog: the names BLACK to YELLOW (WHITE is not
// offered), so an entry's position is its colour index.
void AddColorNames(HWND hdlg, int frontlist, int backlist);
// The colour index an OK stores from a list: the selected entry, or, with none selected, the previous
// index when it is a colour at all, else BLACK.
BYTE ColorFromList(HWND hdlg, int list, BYTE previous);

// The templates of the editing dialogs.
extern const DLGTEMPLATEDEF kCardsEditTemplate;
extern const DLGTEMPLATEDEF kEditCardTemplate;
extern const DLGTEMPLATEDEF kEditItemTemplate;
extern const DLGTEMPLATEDEF kCardsSetupTemplate;

// The flash card "FLASHCARDVDB" or "FLASHCARDHDB" on one side of the current card: the creation
// parameter is 0 for the front, 1 for the back. Ends with 1 to go on with the drill, 0 to end it.
BOOL FLASHCARD(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);
// Whether the flash card of this side offers answer buttons: Complex mode, the front, and a number of
// buttons the card list can fill without repeating a card.
BOOL ShowsAnswerButtons(int side);

// The score of the drill just ended in "RESULTSDB", with the smiling or the frowning face.
BOOL RESULTS(HWND hdlg, UINT message, WPARAM wparam, LPARAM lparam);

enum {
    IDD_ANSWER = 270,  // answer slot n is button IDD_ANSWER + n, n = 0..3
    IDD_RESULTSCORE = 280,
    IDD_RESULTSPERCENT = 281,
    IDD_RESULTSFACE = 200,
};

// The drill's dialog templates.
extern const DLGTEMPLATEDEF kFlashcardHorizontal;
extern const DLGTEMPLATEDEF kFlashcardVertical;
// The back of a card the learner grades in a scheduled drill: the flash card with the grades in its caption.
extern const DLGTEMPLATEDEF kFlashcardGradedHorizontal;
extern const DLGTEMPLATEDEF kFlashcardGradedVertical;
extern const DLGTEMPLATEDEF kResults;
