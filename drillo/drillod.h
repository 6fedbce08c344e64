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
extern const DLGTEMPLATEDEF kResults;
