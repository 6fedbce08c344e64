// A key for ATK's listeners: its X key symbol and name, its X key code and the modifier mask, the
// way an X toolkit reports a key, since the screen reader matches its commands (KP_Enter, Insert,
// the keypad's flat review) against the X keyboard's codes.
#include "a11y/keys.h"

#include <map>
#include <string>

#include "a11y/a11y.h"
#include "a11y/bridge.h"
#include "a11y/describe.h"
#include "win16/user.h"

namespace a11y {

namespace {

struct KeyListener {
    AtkKeySnoopFunc listener;
    gpointer data;
};
std::map<guint, KeyListener> key_listeners;
guint next_key_listener = 1;

// A key's place: its USB HID usage, the Linux input code it has (the X server's key code is that plus
// 8), and the X key symbol and its name for keys that type nothing.
struct Place {
    int usage;
    int code;
    guint keysym;
    const char* name;
};

constexpr Place kPlaces[] = {
    {40, 28, 0xff0d, "Return"},      {41, 1, 0xff1b, "Escape"},      {42, 14, 0xff08, "BackSpace"},
    {43, 15, 0xff09, "Tab"},         {57, 58, 0xffe5, "Caps_Lock"},  {58, 59, 0xffbe, "F1"},
    {59, 60, 0xffbf, "F2"},          {60, 61, 0xffc0, "F3"},         {61, 62, 0xffc1, "F4"},
    {62, 63, 0xffc2, "F5"},          {63, 64, 0xffc3, "F6"},         {64, 65, 0xffc4, "F7"},
    {65, 66, 0xffc5, "F8"},          {66, 67, 0xffc6, "F9"},         {67, 68, 0xffc7, "F10"},
    {68, 87, 0xffc8, "F11"},         {69, 88, 0xffc9, "F12"},        {70, 99, 0xff61, "Print"},
    {71, 70, 0xff14, "Scroll_Lock"}, {72, 119, 0xff13, "Pause"},     {73, 110, 0xff63, "Insert"},
    {74, 102, 0xff50, "Home"},       {75, 104, 0xff55, "Prior"},     {76, 111, 0xffff, "Delete"},
    {77, 107, 0xff57, "End"},        {78, 109, 0xff56, "Next"},      {79, 106, 0xff53, "Right"},
    {80, 105, 0xff51, "Left"},       {81, 108, 0xff54, "Down"},      {82, 103, 0xff52, "Up"},
    {83, 69, 0xff7f, "Num_Lock"},    {84, 98, 0xffaf, "KP_Divide"},  {85, 55, 0xffaa, "KP_Multiply"},
    {86, 74, 0xffad, "KP_Subtract"}, {87, 78, 0xffab, "KP_Add"},     {88, 96, 0xff8d, "KP_Enter"},
    {89, 79, 0xff9c, "KP_End"},      {90, 80, 0xff99, "KP_Down"},    {91, 81, 0xff9b, "KP_Next"},
    {92, 75, 0xff96, "KP_Left"},     {93, 76, 0xff9d, "KP_Begin"},   {94, 77, 0xff98, "KP_Right"},
    {95, 71, 0xff95, "KP_Home"},     {96, 72, 0xff97, "KP_Up"},      {97, 73, 0xff9a, "KP_Prior"},
    {98, 82, 0xff9e, "KP_Insert"},   {99, 83, 0xff9f, "KP_Delete"},  {101, 127, 0xff67, "Menu"},
    {224, 29, 0xffe3, "Control_L"},  {225, 42, 0xffe1, "Shift_L"},   {226, 56, 0xffe9, "Alt_L"},
    {227, 125, 0xffeb, "Super_L"},   {228, 97, 0xffe4, "Control_R"}, {229, 54, 0xffe2, "Shift_R"},
    {230, 100, 0xffea, "Alt_R"},     {231, 126, 0xffec, "Super_R"},
};

// The Linux input codes of the keys that type characters, by usage: letters (4 to 29), digits (30
// to 39), space and punctuation (44 to 56).
constexpr int kLetterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
constexpr int kPunctuationCodes[13] = {57, 12, 13, 26, 27, 43, 43, 39, 40, 41, 51, 52, 53};

int InputCode(int usage) {
    if (usage >= 4 && usage <= 29) return kLetterCodes[usage - 4];
    if (usage >= 30 && usage <= 39) return usage - 28;  // 1 .. 9, 0
    if (usage >= 44 && usage <= 56) return kPunctuationCodes[usage - 44];
    for (const Place& p : kPlaces)
        if (p.usage == usage) return p.code;
    return 0;
}

const Place* NamedPlace(int usage) {
    for (const Place& p : kPlaces)
        if (p.usage == usage) return &p;
    return nullptr;
}

// The keypad's digits and point with Num Lock on.
bool KeypadNumber(int vk, guint* keysym, const char** name) {
    static const char* const names[] = {"KP_0", "KP_1", "KP_2", "KP_3", "KP_4", "KP_5", "KP_6", "KP_7", "KP_8", "KP_9"};
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        *keysym = 0xffb0 + guint(vk - VK_NUMPAD0);
        *name = names[vk - VK_NUMPAD0];
        return true;
    }
    if (vk == VK_DECIMAL) {
        *keysym = 0xffae;
        *name = "KP_Decimal";
        return true;
    }
    return false;
}

}  // namespace

guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data) {
    if (!listener) return 0;
    guint id = next_key_listener++;
    key_listeners[id] = KeyListener{listener, data};
    return id;
}

void RemoveKeyListener(guint id) { key_listeners.erase(id); }

void ForgetKeyListeners() { key_listeners.clear(); }

bool KeyOffered(const Key& key) {
    if (!Running() || key_listeners.empty()) return false;
    AtkKeyEventStruct event{};
    event.type = key.down ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = (key.shift ? 1u : 0u) | (key.ctrl ? 4u : 0u) | (key.alt ? 8u : 0u);
    event.keycode = guint16(key.scancode ? InputCode(key.scancode) + 8 : 0);
    event.timestamp = key.time;
    // The symbol: a key that types a character is that character (a control code: its letter); a
    // keypad key with Num Lock on is its number; any other key is its place's.
    std::string text;
    const char* name = nullptr;
    guint keysym = 0;
    const Place* place = NamedPlace(key.scancode);
    unsigned char ch = key.ch;
    if (ch >= 1 && ch <= 26 && key.ctrl) ch = static_cast<unsigned char>('a' + ch - 1);
    if (KeypadNumber(key.vk, &keysym, &name)) {
    } else if (ch >= 0x20 && ch != 0x7f && !place) {
        text = ToUtf8(std::string(1, char(ch)));
        gunichar u = g_utf8_get_char(text.c_str());
        keysym = (u < 0x100) ? guint(u) : 0x1000000 + guint(u);
    } else if (place) {
        keysym = place->keysym;
        name = place->name;
        if (keysym == 0xff09 && key.shift) keysym = 0xfe20, name = "ISO_Left_Tab";
    } else if (key.vk >= 'A' && key.vk <= 'Z') {
        keysym = guint('a' + key.vk - 'A');  // a letter held with Alt types nothing
        text = std::string(1, char(keysym));
    } else if (key.vk >= '0' && key.vk <= '9') {
        keysym = guint(key.vk);
        text = std::string(1, char(keysym));
    } else {
        return false;  // nothing the screen reader could name
    }
    std::string string = name ? std::string(name) : text;
    event.keyval = keysym;
    event.string = const_cast<gchar*>(string.c_str());
    event.length = gint(text.size());
    bool consumed = false;
    // A copy: a listener may remove itself while it is called.
    std::map<guint, KeyListener> called = key_listeners;
    for (const auto& [id, l] : called)
        if (l.listener(&event, l.data)) consumed = true;
    return consumed;
}

}  // namespace a11y
