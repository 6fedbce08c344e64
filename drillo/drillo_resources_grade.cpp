// The flash card's back as a scheduled drill shows it when the learner grades the card: the card
// with the grade keys in its caption.
#include "drillod.h"

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

const char kGrades[] = "1 Again  2 Hard  3 Good  4 Easy";

// The back shows no answer buttons; the items are there because the dialog hides them by id.
constexpr DLGITEMDEF HiddenButton(int id) { return DialogItem("BUTTON", "", id, 0, 0, 1, 1, BS_PUSHBUTTON); }

const DLGITEMDEF kGradedItems[] = {
    HiddenButton(IDD_ANSWER), HiddenButton(IDD_ANSWER + 1), HiddenButton(IDD_ANSWER + 2), HiddenButton(IDD_ANSWER + 3),
};

}  // namespace

const DLGTEMPLATEDEF kFlashcardGradedHorizontal = {
    WS_POPUP | WS_BORDER | WS_CAPTION, 0, 0, 224, 124, kGrades, "MS Sans Serif", 8,
    kGradedItems, int(sizeof kGradedItems / sizeof kGradedItems[0]), nullptr, nullptr,
};

const DLGTEMPLATEDEF kFlashcardGradedVertical = {
    WS_POPUP | WS_BORDER | WS_CAPTION, 0, 0, 150, 200, kGrades, "MS Sans Serif", 8,
    kGradedItems, int(sizeof kGradedItems / sizeof kGradedItems[0]), nullptr, nullptr,
};
// clang-format on
