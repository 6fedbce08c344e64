// Brevix's resources: the directory dialog 3, the status dialog 4, the string table 1 to 25 and the
// icon 2 (a BMP file of the resources folder, embedded by the build).
#include "brevix.h"
#include "brevixd.h"
#include "brevixf.h"

// Constant tables hold the dialogs, message texts and icon, and one function hands them out as a
// single resource table. Dialog items feed a template, templates are listed by resource id, and
// the main code then asks for dialogs, strings and the icon by those ids. Nothing here changes at
// run time.
extern const unsigned char brevix_image_brevix_bmp[];
// An array declared without a bound has no sizeof here, so its length comes as a separate symbol.
extern const size_t brevix_image_brevix_bmp_size;

// Tables laid out by hand, a row a line as their items stand side by side.
// clang-format off

namespace {

// The run opens this dialog twice, with parameter 0 and then 1, so both uses share these items.
// Closing the main window during a step posts IDCANCEL to it, so that id must stay.
const DLGITEMDEF kDirectoryItems[] = {
    LText("Directory:", -1, 4, 6, 34, 8),
    EditText(IDC_DIRECTORY, 41, 4, 124, 12, ES_AUTOHSCROLL),  // scrolls, so all 100 characters fit
    DefPushButton("OK", IDOK, 41, 22, 40, 10, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 90, 22, 40, 10),
};

const DLGTEMPLATEDEF kDirectory = {
    WS_POPUP | WS_CAPTION, 80, 70, 170, 36, "", nullptr, 0,
    kDirectoryItems, int(sizeof kDirectoryItems / sizeof kDirectoryItems[0]), nullptr, nullptr,
};

const DLGITEMDEF kStatusItems[] = {
    LText("", IDC_SOURCELABEL, 4, 4, 80, 8),
    DialogItem("STATIC", "", IDC_SOURCEFILE, 12, 14, 182, 8, SS_LEFT),
    DialogItem("STATIC", "", IDC_DESTINATIONLABEL, 4, 28, 80, 8, SS_LEFT),
    DialogItem("STATIC", "", IDC_DESTINATIONFILE, 12, 38, 182, 8, SS_LEFT),
    Control("", IDC_GAUGE, "STATIC", SS_BLACKFRAME, 4, 54, 192, 14),
};

const DLGTEMPLATEDEF kStatus = {
    WS_POPUP | WS_CAPTION, 40, 40, 200, 72, "Status of Installation", nullptr, 0,
    kStatusItems, int(sizeof kStatusItems / sizeof kStatusItems[0]), nullptr, nullptr,
};

const DIALOGRESDEF kDialogs[] = {
    {MAKEINTRESOURCE(IDD_DIRECTORY), &kDirectory},
    {MAKEINTRESOURCE(IDD_STATUS), &kStatus},
};

// ErrorMessage joins these pieces as they stand, so leading blanks and commas matter: code 9 has
// bit 3 set and gives "Error: reading file(s), skip file", while code 4 gives "Warning: Error with
// program group or item(s)".
const STRINGRESDEF kStrings[] = {
    {IDS_ERROR, "Error: "},
    {IDS_WARNING, "Warning: Error"},
    {IDS_READING, "reading file(s)"},
    {IDS_WRITING, "writing files(s)"},
    {IDS_COPYING, "copying files(s)"},
    {IDS_NOTFOUND, "file not found"},
    {IDS_CREATING, "creating directory(s)"},
    {IDS_BADDISK, ", bad disk"},
    {IDS_GROUP, " with program group or item(s)"},
    {IDS_PROFILE, " writing profile string"},
    {IDS_PROGRAM, " executing program(s)"},
    {IDS_ABORTED, ", installation aborted"},
    {IDS_SKIP, ", skip file"},
    {IDS_EXISTS, "Directory already exists, use anyway"},
    {IDS_INSTALLFROM, "Install from"},
    {IDS_INSTALLTO, "Install to"},
    {IDS_SOURCEFILE, "Source file:"},
    {IDS_DESTINATIONFILE, "Destination file:"},
    {IDS_INSERTDISK, "Please insert disk #%d"},
    {IDS_QUIT, "Quit installation"},
    {IDS_BADSCRIPT, "Error in .INI file"},
    {IDS_SUCCESSFUL, "Installation successful"},
    {IDS_WITHERRORS, "Installation completed (with errors)"},
    {IDS_ABORT, "Installation aborted"},
    {IDS_STATUS, "Status of installation"},
};

}  // namespace

const RESOURCETABLE* BrevixResources() {
    // Static because the returned table keeps pointing to it; id 2 is the one WinMain loads for
    // the window class.
    static const IMAGERESDEF icons[] = {{MAKEINTRESOURCE(2), brevix_image_brevix_bmp, brevix_image_brevix_bmp_size}};
    // The dialog and string counts follow their arrays, but the icon count is a literal 1 and must
    // change with icons.
    static const RESOURCETABLE table = {
        nullptr, 0, nullptr, 0, kDialogs, int(sizeof kDialogs / sizeof kDialogs[0]),
        kStrings, int(sizeof kStrings / sizeof kStrings[0]), nullptr, 0, icons, 1,
    };
    return &table;
}
// clang-format on
