/*
 * Loads code pages, converts strings with them and decides which one is current. AnsiCodePage
 * takes the number from the settings or else from the locale, and CodePage::Of loads that page
 * once and keeps it. Load fills tables for single bytes, which serve most pages alone; double-byte
 * pages and 1258 also keep iconv converters for whole strings, each used under its lock. Bytes
 * without a character get private-use code points from U+F700 up, so that they survive the way to
 * UTF-8 and back.
 */
#include "kernel/code_page.h"

#include <errno.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "kernel/charset.h"
#include "kernel/folder_listing.h"
#include "kernel/settings.h"
#include "kernel/western_text.h"

namespace kernel {
namespace {

// One supported page with its OEM partner and the names under which iconv knows both.
struct PageInfo {
    int number;
    int oem;
    const char* iconv_name;
    const char* oem_iconv_name;
    const char* language;  // fontconfig's name of the page's language
};
// A page has to be listed here to load. The numbers in CodePageOfLocale and in the message of
// ChosenCodePage must be kept in step with this table.
const PageInfo kPages[] = {
    {1252, 437, "CP1252", "CP437", ""},     {1250, 852, "CP1250", "CP852", "pl"}, {1251, 866, "CP1251", "CP866", "ru"},
    {1253, 737, "CP1253", "CP737", "el"},   {1254, 857, "CP1254", "CP857", "tr"}, {1257, 775, "CP1257", "CP775", "lt"},
    {1258, 1258, "CP1258", "CP1258", "vi"}, {874, 874, "CP874", "CP874", "th"},   {932, 932, "CP932", "CP932", "ja"},
    {936, 936, "CP936", "CP936", "zh-cn"},  {949, 949, "CP949", "CP949", "ko"},   {950, 950, "CP950", "CP950", "zh-tw"},
};

const PageInfo* InfoOf(int number) {
    for (const PageInfo& info : kPages)
        if (info.number == number) return &info;
    return nullptr;
}

// The character classes of the whole of Unicode, whatever locale the program runs in.
locale_t UnicodeLocale() {
    // Created once and kept for the life of the program. It is null where the system has no
    // C.UTF-8 locale, which LoadCase allows for.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

}  // namespace

// One iconv conversion, used by one caller at a time.
struct CodePage::Converter {
    // A descriptor carries conversion state between calls, so two threads must not use it at once;
    // callers hold lock around Run. The value -1 marks a failed open, to be ruled out with Ok
    // first.
    iconv_t cd = iconv_t(-1);
    std::mutex lock;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok()) iconv_close(cd);
    }
    bool Ok() const { return cd != iconv_t(-1); }

    // Converts in[0..size), appending to out; the number of bytes read before the first that cannot be
    // converted (all of them when none), the state flushed either way.
    size_t Run(const char* in, size_t size, std::string* out) {
        // iconv takes a non-const pointer but does not change the input.
        char* input = const_cast<char*>(in);
        size_t left = size;
        char buffer[256];
        for (;;) {
            char* output = buffer;
            size_t room = sizeof buffer;
            // Once the input is used up, null arguments ask for the output still held back,
            // because a plain call with nothing left would not bring it out.
            const size_t result = iconv(cd, left ? &input : nullptr, left ? &left : nullptr, &output, &room);
            out->append(buffer, size_t(output - buffer));
            if (result != size_t(-1) && left == 0) {
                // Flush what a combining page keeps back until it sees the next character.
                output = buffer;
                room = sizeof buffer;
                iconv(cd, nullptr, nullptr, &output, &room);
                out->append(buffer, size_t(output - buffer));
                return size;
            }
            // The buffer was full, not the input bad. Its contents are already appended and iconv
            // has moved input and left forward, so the next round goes on from there.
            if (result == size_t(-1) && errno == E2BIG) continue;
            if (result == size_t(-1)) {
                // The input stopped at an invalid or incomplete sequence. Flushing first puts
                // held-back characters in out before the caller adds its replacement, and leaves
                // the descriptor ready for a new start.
                output = buffer;
                room = sizeof buffer;
                iconv(cd, nullptr, nullptr, &output, &room);
                out->append(buffer, size_t(output - buffer));
                return size - left;
            }
        }
    }
};

// Defined here because destroying the members that own a Converter needs its complete type.
CodePage::~CodePage() = default;

// Returns null for a page that is unknown or fails to load. That result is kept too, so the load
// is not tried again. Entries are never removed, so the pointers stay valid and there is one
// object for each number.
const CodePage* CodePage::Of(int number) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<CodePage>> pages;
    std::lock_guard<std::mutex> guard(lock);
    auto [entry, fresh] = pages.try_emplace(number);
    if (fresh) {
        std::unique_ptr<CodePage> page(new CodePage());
        // Load runs with the lock held, so it must not reach Of again, for instance through the
        // outer AnsiToUnicode: the mutex is not recursive.
        if (page->Load(number)) entry->second = std::move(page);
    }
    return entry->second.get();
}

namespace {

// The one code point that bytes decode to with a converter to UTF-32; 0 when they decode to none or
// to more than one.
uint32_t DecodeOne(iconv_t cd, const char* bytes, size_t size) {
    char* input = const_cast<char*>(bytes);
    size_t left = size;
    uint32_t out[4];
    char* output = reinterpret_cast<char*>(out);
    size_t room = sizeof out;
    const size_t result = iconv(cd, &input, &left, &output, &room);
    // A combining page may hold a letter back until it sees what follows; this call brings it out
    // so that it counts below. The next one resets the descriptor for the next use.
    iconv(cd, nullptr, nullptr, &output, &room);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Success means that all the input was read and exactly four bytes, one code point, were
    // written.
    if (result == size_t(-1) || left != 0 || sizeof out - room != sizeof(uint32_t)) return 0;
    return out[0];
}

}  // namespace

// The order matters: the byte tables come first, since LoadCase and the OEM tables are worked out
// from them. On false the object may be half filled, and Of discards it.
bool CodePage::Load(int number) {
    const PageInfo* info = InfoOf(number);
    if (!info) return false;
    number_ = number;
    oem_number_ = info->oem;
    language_ = info->language;
    iconv_name_ = info->iconv_name;
    // This page needs no iconv and cannot fail here, which AnsiCodePage relies on when it falls
    // back to 1252 without testing for null.
    if (number == 1252) {
        for (int b = 0; b < 256; ++b) {
            unicode_[b] = western::AnsiToUnicode(uint8_t(b));
            oem_unicode_[b] = western::OemToUnicode(uint8_t(b));
            byte_of_[unicode_[b]] = uint8_t(b);
            upper_[b] = western::AnsiCharUpper(uint8_t(b));
            lower_[b] = western::AnsiCharLower(uint8_t(b));
            flags_[b] = uint8_t((western::AnsiCharIsUpper(uint8_t(b)) ? kUpper : 0) |
                                (western::AnsiCharIsLower(uint8_t(b)) ? kLower : 0) |
                                (western::AnsiCharIsAlpha(uint8_t(b)) ? kAlpha : 0));
            oem_to_ansi_[b] = western::OemCharToAnsi(uint8_t(b));
            ansi_to_oem_[b] = western::AnsiCharToOem(uint8_t(b));
        }
        return true;
    }

    // Naming the byte order keeps iconv from writing a byte order mark, which would count as a
    // second code point.
    iconv_t decode = iconv_open("UTF-32LE", info->iconv_name);
    if (decode == iconv_t(-1)) return false;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        if (b == 0) {
            unicode_[b] = 0;
        } else {
            char* input = const_cast<char*>(&byte);
            size_t left = 1;
            uint32_t out[2];
            char* output = reinterpret_cast<char*>(out);
            size_t room = sizeof out;
            // Called directly rather than through DecodeOne, because errno is needed at once,
            // before another call can change it, to tell a lead byte from an undefined one.
            const size_t result = iconv(decode, &input, &left, &output, &room);
            // A byte that the converter waits for a second byte after starts a pair.
            lead_[b] = result == size_t(-1) && errno == EINVAL;
            iconv(decode, nullptr, nullptr, &output, &room);
            iconv(decode, nullptr, nullptr, nullptr, nullptr);
            const bool one = result != size_t(-1) && sizeof out - room == sizeof(uint32_t);
            // A lead byte or an undefined byte b gets 0xF700 + b, so 0x81 in page 932 becomes
            // U+F781. The values stay distinct and can be turned back into the byte.
            unicode_[b] = one ? out[0] : 0xF700 + uint32_t(b);
        }
        // emplace keeps an existing entry, so if two bytes decode to the same character, the lower
        // one is used for the way back.
        byte_of_.emplace(unicode_[b], uint8_t(b));
        if (lead_[b]) double_byte_ = true;
    }
    iconv_close(decode);

    // A failed open is not an error here: CharToUnicode tests Ok and then answers U+FFFD for
    // pairs.
    if (double_byte_) pairs_ = std::make_unique<Converter>("UTF-32LE", info->iconv_name);
    // The pages whose strings do not convert a byte at a time: pairs, and 1258's combining marks.
    if (double_byte_ || number == 1258) {
        // For the other pages these stay null, which is how ToUtf8 and FromUtf8 know to use the
        // byte tables.
        to_utf8_ = std::make_unique<Converter>("UTF-8", info->iconv_name);
        from_utf8_ = std::make_unique<Converter>(info->iconv_name, "UTF-8");
        if (!to_utf8_->Ok() || !from_utf8_->Ok()) return false;
    }
    LoadCase();

    // One page serves as both ANSI and OEM, so each byte converts to itself.
    if (info->oem == number) {
        oem_unicode_ = unicode_;
        for (int b = 0; b < 256; ++b) oem_to_ansi_[b] = ansi_to_oem_[b] = uint8_t(b);
        return true;
    }
    iconv_t oem = iconv_open("UTF-32LE", info->oem_iconv_name);
    if (oem == iconv_t(-1)) return false;
    std::unordered_map<uint32_t, uint8_t> oem_byte_of;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const uint32_t u = b == 0 ? 0 : DecodeOne(oem, &byte, 1);
        // Same private-use scheme as for ANSI bytes, so a byte undefined in both pages converts to
        // itself.
        oem_unicode_[b] = u ? u : (b == 0 ? 0 : 0xF700 + uint32_t(b));
        oem_byte_of.emplace(oem_unicode_[b], uint8_t(b));
    }
    iconv_close(oem);
    for (int b = 0; b < 256; ++b) {
        auto ansi = byte_of_.find(oem_unicode_[b]);
        oem_to_ansi_[b] = ansi != byte_of_.end() ? ansi->second : uint8_t('?');
        auto oem_byte = oem_byte_of.find(unicode_[b]);
        ansi_to_oem_[b] = oem_byte != oem_byte_of.end() ? oem_byte->second : uint8_t('?');
    }
    return true;
}

void CodePage::LoadCase() {
    const locale_t locale = UnicodeLocale();
    for (int b = 0; b < 256; ++b) {
        // Each byte starts as its own upper and lower case, and stays so when its partner is not
        // in the page.
        upper_[b] = lower_[b] = uint8_t(b);
        flags_[b] = 0;
        // A lead byte is only half a character, so it has neither case nor class.
        if (lead_[b]) continue;
        const uint32_t u = unicode_[b];
        // Without the Unicode locale, ASCII letters only.
        if (!locale && u >= 0x80) continue;
        const wint_t up = locale ? towupper_l(wint_t(u), locale) : wint_t(towupper(wint_t(u)));
        const wint_t down = locale ? towlower_l(wint_t(u), locale) : wint_t(towlower(wint_t(u)));
        // The partner must exist in the same page: in 1251, 0xE0 is U+0430, whose capital U+0410
        // is found at 0xC0.
        auto up_byte = byte_of_.find(uint32_t(up));
        auto down_byte = byte_of_.find(uint32_t(down));
        if (up_byte != byte_of_.end()) upper_[b] = up_byte->second;
        if (down_byte != byte_of_.end()) lower_[b] = down_byte->second;
        const bool is_upper = locale ? iswupper_l(wint_t(u), locale) : iswupper(wint_t(u));
        const bool is_lower = locale ? iswlower_l(wint_t(u), locale) : iswlower(wint_t(u));
        const bool is_alpha = locale ? iswalpha_l(wint_t(u), locale) : iswalpha(wint_t(u));
        flags_[b] = uint8_t((is_upper ? kUpper : 0) | (is_lower ? kLower : 0) | (is_alpha ? kAlpha : 0));
    }
}

// A code above 0xFF holds the lead byte in its high half and the trail byte in its low half:
// 0x82A0 in page 932 is U+3042.
uint32_t CodePage::CharToUnicode(uint16_t code) const {
    if (code < 0x100) return unicode_[code];
    const uint8_t lead = uint8_t(code >> 8);
    if (!lead_[lead]) return 0xFFFD;
    // Rows are filled at first use even though the method is const. The lock covers both the rows
    // and the descriptor in pairs_.
    std::lock_guard<std::mutex> guard(rows_lock_);
    std::unique_ptr<std::array<uint32_t, 256>>& row = rows_[lead];
    if (!row) {
        row = std::make_unique<std::array<uint32_t, 256>>();
        for (int trail = 0; trail < 256; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            // DecodeOne answers 0 for a pair that is not exactly one character, and this is stored
            // as U+FFFD.
            const uint32_t u = !pairs_->Ok() || trail == 0 ? 0 : DecodeOne(pairs_->cd, pair, 2);
            (*row)[trail] = u ? u : 0xFFFD;
        }
    }
    return (*row)[uint8_t(code)];
}

std::string CodePage::ToUtf8(const std::string& bytes) const {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    if (!to_utf8_) {
        for (unsigned char c : bytes) AppendUtf8(&out, unicode_[c]);
        return out;
    }
    std::lock_guard<std::mutex> guard(to_utf8_->lock);
    size_t at = 0;
    while (at < bytes.size()) {
        // Run stops before the first bytes it cannot convert. One character is then replaced by
        // hand and the loop goes on after it, so a bad byte does not end the string.
        at += to_utf8_->Run(bytes.data() + at, bytes.size() - at, &out);
        if (at >= bytes.size()) break;
        // A byte or pair the page leaves undefined keeps a code point of its own.
        const size_t length = CharLength(bytes.data() + at, bytes.size() - at);
        // An undefined pair becomes U+FFFD and its bytes are lost; a single byte gets its
        // private-use point, which FromUtf8 can restore.
        AppendUtf8(&out, length == 2 ? 0xFFFD : unicode_[uint8_t(bytes[at])]);
        at += length;
    }
    return out;
}

bool CodePage::FromUtf8(const std::string& utf8, std::string* bytes) const {
    // The result is cleared first, so bytes must not be the same string as utf8.
    bytes->clear();
    bool exact = true;
    if (!from_utf8_) {
        size_t at = 0;
        while (at < utf8.size()) {
            uint32_t u = 0;
            // NextUtf8 moves at forward even when it fails, so the loop ends. Damaged text and
            // characters outside the page both become '?', and the rest is still converted.
            auto found = NextUtf8(utf8, &at, &u) ? byte_of_.find(u) : byte_of_.end();
            if (found == byte_of_.end()) {
                bytes->push_back('?');
                exact = false;
            } else {
                bytes->push_back(char(found->second));
            }
        }
        return exact;
    }
    std::lock_guard<std::mutex> guard(from_utf8_->lock);
    size_t at = 0;
    while (at < utf8.size()) {
        at += from_utf8_->Run(utf8.data() + at, utf8.size() - at, bytes);
        if (at >= utf8.size()) break;
        uint32_t u = 0;
        auto found = NextUtf8(utf8, &at, &u) ? byte_of_.find(u) : byte_of_.end();
        // Only the private-use points of undefined bytes come back; nothing else is replaced.
        if (found != byte_of_.end() && u >= 0xF700 && u <= 0xF7FF) {
            bytes->push_back(char(found->second));
        } else {
            bytes->push_back('?');
            exact = false;
        }
    }
    return exact;
}

int CodePageOfLocale(const std::string& locale) {
    // "zh_TW.UTF-8" is cut to "zh_TW" and lowered, giving language "zh" and country "tw", hence
    // 950. A name without an underscore is all language, and an unlisted one such as "C" gives
    // 1252.
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    for (char& c : name) c = char(tolower(uint8_t(c)));
    const std::string language = name.substr(0, name.find('_'));
    const std::string country = name.find('_') == std::string::npos ? "" : name.substr(name.find('_') + 1);
    static const std::map<std::string, int> by_language = {
        {"ru", 1251}, {"uk", 1251}, {"bg", 1251}, {"sr", 1251}, {"be", 1251}, {"pl", 1250}, {"cs", 1250},
        {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250}, {"el", 1253}, {"tr", 1254},
        {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},  {"ja", 932},  {"ko", 949},
    };
    if (language == "zh") return (country == "tw" || country == "hk") ? 950 : 936;
    auto found = by_language.find(language);
    return found != by_language.end() ? found->second : 1252;
}

int CodePageOfEnvironment() {
    // The order in which POSIX ranks these variables. The first that is set and not empty decides,
    // even if its language is not listed.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value) return CodePageOfLocale(value);
    }
    return 1252;
}

namespace {

int ChosenCodePage() {
    std::string value;
    if (!PlatformSettingValue("platform", "codepage", &value) || value.empty() || value == "auto")
        return CodePageOfEnvironment();
    char* end = nullptr;
    const long number = strtol(value.c_str(), &end, 10);
    // The whole value has to be a number, so "1251x" is refused, and the page has to load on this
    // system.
    if (end != value.c_str() && *end == '\0' && CodePage::Of(int(number))) return int(number);
    static std::set<std::string> reported;
    // The choice is made again when the settings change; the set keeps the message to once for
    // each value.
    if (reported.insert(value).second) {
        fprintf(stderr,
                "win16: platform.ini: codepage=%s is ignored (auto, or one of 1250 1251 1252 1253 1254 1257 1258 874 "
                "932 936 949 950); the locale's is used\n",
                value.c_str());
    }
    return CodePageOfEnvironment();
}

}  // namespace

const CodePage& AnsiCodePage() {
    static const CodePage* page = nullptr;
    static unsigned generation = 0;
    static bool choosing = false;
    // Reading platform.ini compares its names by ANSI case: that reading is done in 1252.
    if (choosing) return *CodePage::Of(1252);
    // Taken before the settings are read, so a change made during the choice causes another one at
    // the next call.
    const unsigned now = SettingsGeneration();
    if (page && generation == now) return *page;
    // Reading the setting can lead back into this function; without the flag it would call itself
    // without end.
    choosing = true;
    const CodePage* chosen = CodePage::Of(ChosenCodePage());
    choosing = false;
    // The locale's page may fail to load, for instance where iconv does not know it.
    chosen = chosen ? chosen : CodePage::Of(1252);
    // The DOS names of the folders kept were made in the page before.
    if (page && chosen != page) ForgetFolderListings();
    page = chosen;
    generation = now;
    return *page;
}

}  // namespace kernel
