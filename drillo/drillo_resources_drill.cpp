// The drill's dialog templates: the flash card in its two layouts and the results.
#include "drillod.h"

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

// The answer buttons carry no text until a drill fills them. They are not tab stops: the focus stays
// with the card, so Enter goes on to the back and only a click answers.
constexpr DLGITEMDEF AnswerButton(int id, int x, int y, int cx, DWORD extra = 0) {
    return DialogItem("BUTTON", "", id, x, y, cx, 14, BS_PUSHBUTTON | extra);
}

const DLGITEMDEF kFlashcardHorizontalItems[] = {
    AnswerButton(IDD_ANSWER, 4, 108, 52, WS_GROUP),
    AnswerButton(IDD_ANSWER + 1, 59, 108, 52),
    AnswerButton(IDD_ANSWER + 2, 114, 108, 52),
    AnswerButton(IDD_ANSWER + 3, 169, 108, 52),
};

// Slots 0 and 1 form the lower row, 2 and 3 the upper one.
const DLGITEMDEF kFlashcardVerticalItems[] = {
    AnswerButton(IDD_ANSWER, 4, 182, 68, WS_GROUP),
    AnswerButton(IDD_ANSWER + 1, 78, 182, 68),
    AnswerButton(IDD_ANSWER + 2, 4, 166, 68),
    AnswerButton(IDD_ANSWER + 3, 78, 166, 68),
};

const DLGITEMDEF kResultsItems[] = {
    DefPushButton("OK", IDOK, 6, 38, 50, 14),
    GroupBox("Results", -1, 6, 4, 108, 28),
    LText("", IDD_RESULTSCORE, 12, 18, 99, 8),
    GroupBox("Percentage", -1, 120, 4, 50, 28),
    CText("", IDD_RESULTSPERCENT, 126, 18, 38, 8),
    Control("", IDD_RESULTSFACE, "STATIC", SS_SIMPLE, 176, 8, 28, 24),
};

}  // namespace

const DLGTEMPLATEDEF kFlashcardHorizontal = {
    WS_POPUP | WS_BORDER, 0, 0, 224, 124, nullptr, "MS Sans Serif", 8,
    kFlashcardHorizontalItems, int(sizeof kFlashcardHorizontalItems / sizeof kFlashcardHorizontalItems[0]),
    nullptr, nullptr,
};

const DLGTEMPLATEDEF kFlashcardVertical = {
    WS_POPUP | WS_BORDER, 0, 0, 150, 200, nullptr, "MS Sans Serif", 8,
    kFlashcardVerticalItems, int(sizeof kFlashcardVerticalItems / sizeof kFlashcardVerticalItems[0]),
    nullptr, nullptr,
};

const DLGTEMPLATEDEF kResults = {
    WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 211, 58, "Results", "MS Sans Serif", 8,
    kResultsItems, int(sizeof kResultsItems / sizeof kResultsItems[0]), nullptr, nullptr,
};
// clang-format on
