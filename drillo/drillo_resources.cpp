// Drillo's resources: the menu and accelerators "DRILLO", the icon "DRILLO", the dialog templates and
// the bitmaps "ABOUT", "FACE0" and "FACE1" (BMP files of the resources folder, embedded by the build).
#include "drillo.h"
#include "drillod.h"
#include "drillo_resources_files.h"

// Gathers what the program looks up by name into one table. The constant arrays describe the menu,
// the shortcut keys and the About box, and the other dialogs' templates are joined in by address.
// DrilloResources ties these arrays and the embedded images together and hands out one pointer.
// Command and control ids tie the entries to the procedures that handle them, so both sides must
// use the same enum constants.
extern const unsigned char drillo_image_about_bmp[];
// The size travels separately because sizeof cannot be applied to an array declared without its
// bound.
extern const size_t drillo_image_about_bmp_size;
extern const unsigned char drillo_image_face0_bmp[];
extern const size_t drillo_image_face0_bmp_size;
extern const unsigned char drillo_image_face1_bmp[];
extern const size_t drillo_image_face1_bmp_size;
extern const unsigned char drillo_image_drillo_bmp[];
extern const size_t drillo_image_drillo_bmp_size;

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

// A flat list that nests by flags: MF_POPUP opens a submenu, and the next MF_END without MF_POPUP
// closes it. MF_END on "&Help" instead marks the last entry of the menu bar, so a new popup must
// go before it. The text after \t is only a label; the key itself works through kAccelerators.
const MENUITEMDEF kMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, IDM_NEW, "&New..."},
    {0, IDM_OPEN, "&Open..."},
    {MF_GRAYED, IDM_SAVE, "&Save\tCtrl+S"},
    {MF_GRAYED, IDM_SAVEAS, "Save &as..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_EXIT, "E&xit\tCtrl+X"},
    {MF_POPUP, 0, "&Cards"},
    {0, IDM_SETUP, "&Setup..."},
    {0, IDM_EDIT, "&Edit...\tCtrl+E"},
    {MF_GRAYED | MF_END, IDM_RUN, "&Run\tCtrl+R"},
    {MF_POPUP, 0, "&Options"},
    {MF_CHECKED, IDM_SOUND, "&Sound"},
    {MF_CHECKED, IDM_RANDOM, "&Random"},
    {MF_UNCHECKED | MF_END, IDM_REVIEW, "Re&view schedule"},
    {MF_POPUP | MF_HELP | MF_END, 0, "&Help"},
    {0, IDM_HELPINDEX, "&Index\tF1"},
    {0, IDM_HELPCOMMANDS, "&Commands"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, IDM_ABOUT, "&About..."},
};

// Without FVIRTKEY the key is a character code, and Ctrl with a letter gives the letter's code
// less 0x40: S is 0x53, so Ctrl+S is 0x13.
const ACCELDEF kAccelerators[] = {
    {0, 0x13, IDM_SAVE},         // Ctrl+S
    {0, 0x18, IDM_EXIT},         // Ctrl+X
    {0, 0x05, IDM_EDIT},         // Ctrl+E
    {0, 0x12, IDM_RUN},          // Ctrl+R
    {FVIRTKEY, VK_F1, IDM_HELPINDEX},
};

// Texts with id -1 are never addressed. HELPABOUT finds the picture frame by its id and stretches
// the bitmap over it, so resizing the frame rescales the picture.
const DLGITEMDEF kHelpAboutItems[] = {
    Control("", IDD_ABOUTPICTURE, "STATIC", SS_BLACKFRAME, 6, 6, 212, 64),
    LText("Quizzle - version 1.0", -1, 6, 76, 214, 8),
    LText("A flash-card drill program.", -1, 6, 94, 140, 8),
    LText("Make two-sided cards with texts,", -1, 6, 110, 140, 8),
    LText("colours, pictures and sounds, then", -1, 6, 118, 140, 8),
    LText("drill them at random or in order.", -1, 6, 126, 140, 8),
    LText("Ctrl+E edits the cards,", -1, 6, 142, 140, 8),
    LText("Ctrl+R runs a drill,", -1, 6, 150, 140, 8),
    LText("Ctrl+S saves, Ctrl+X exits,", -1, 6, 158, 140, 8),
    LText("F1 opens the help.", -1, 6, 166, 140, 8),
    LText("Good luck with your drills!", -1, 6, 210, 140, 8),
    DefPushButton("OK", IDOK, 152, 168, 56, 14),
};

// HELPABOUT centres the box and, while global.Getstart() is zero, replaces this caption.
const DLGTEMPLATEDEF kHelpAbout = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 224, 230, "Help About", "MS Sans Serif", 8,
    kHelpAboutItems, int(sizeof kHelpAboutItems / sizeof kHelpAboutItems[0]), nullptr, nullptr,
};

const MENURESDEF kMenus[] = {{"DRILLO", kMenu, int(sizeof kMenu / sizeof kMenu[0])}};
const ACCELRESDEF kAccelTables[] = {{"DRILLO", kAccelerators, int(sizeof kAccelerators / sizeof kAccelerators[0])}};
// The names must match the strings passed to the dialog calls, such as CommandRun's
// "FLASHCARDVDB".
const DIALOGRESDEF kDialogs[] = {
    {"HELPABOUTDB", &kHelpAbout},
    {"CARDSEDITDB", &kCardsEditTemplate},
    {"EDITCARDDB", &kEditCardTemplate},
    {"EDITITEMDB", &kEditItemTemplate},
    {"CARDSSETUPDB", &kCardsSetupTemplate},
    {"FLASHCARDHDB", &kFlashcardHorizontal},
    {"FLASHCARDVDB", &kFlashcardVertical},
    {"FLASHCARDHGDB", &kFlashcardGradedHorizontal},
    {"FLASHCARDVGDB", &kFlashcardGradedVertical},
    {"RESULTSDB", &kResults},
    {"FILEOPENDB", &kFileOpenDB},
    {"FILESAVEASDB", &kFileSaveasDB},
};

}  // namespace

// The tables are static, so the returned pointer stays valid after the call.
const RESOURCETABLE* DrilloResources() {
    static const IMAGERESDEF bitmaps[] = {
        {"ABOUT", drillo_image_about_bmp, drillo_image_about_bmp_size},
        {"FACE0", drillo_image_face0_bmp, drillo_image_face0_bmp_size},
        {"FACE1", drillo_image_face1_bmp, drillo_image_face1_bmp_size},
    };
    static const IMAGERESDEF icons[] = {{"DRILLO", drillo_image_drillo_bmp, drillo_image_drillo_bmp_size}};
    // Each pointer is followed by its count. Only the dialog count follows its array; adding a
    // menu, accelerator table, bitmap or icon means raising the literal number too.
    static const RESOURCETABLE table = {
        kMenus, 1, kAccelTables, 1, kDialogs, int(sizeof kDialogs / sizeof kDialogs[0]), nullptr, 0, bitmaps, 3, icons, 1,
    };
    return &table;
}
// clang-format on
