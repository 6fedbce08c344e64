// The ANSI code pages the platform's 8-bit text can be in, as the localized editions of the old system
// had them: 1252 (Western), 1250 1251 1253 1254 1257 1258 874, and the double-byte 932 936 949 950, each
// with its OEM code page. One of them is the platform's, chosen by `codepage=` in platform.ini
// [platform]: `auto` (the default) takes it from the locale (LC_ALL, LC_CTYPE, LANG), a number names it.
// Conversions go through glibc's iconv; 1252 and its OEM page 437 keep their own tables (charset.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kernel {

class CodePage {
public:
    // The code page of a number; nullptr for a number not in the list above.
    static const CodePage* Of(int number);

    int Number() const { return number_; }
    int OemNumber() const { return oem_number_; }
    bool DoubleByte() const { return double_byte_; }
    // The language fontconfig is asked for ("ru", "ja", ...); empty for 1252.
    const std::string& Language() const { return language_; }

    // A byte that starts a two-byte character (only in the double-byte pages).
    bool IsLead(uint8_t byte) const { return lead_[byte]; }
    // The length of the character at text[0], 1 or 2: a lead byte followed by another (non-NUL)
    // byte makes a pair.
    size_t CharLength(const char* text, size_t available) const {
        return available >= 2 && lead_[uint8_t(text[0])] && text[1] ? 2 : 1;
    }

    // The Unicode code point of one character: a byte, or a pair as lead << 8 | trail. A byte or pair
    // the page leaves undefined gives a private-use point of its own (U+F700 + byte for a byte,
    // U+FFFD for a pair), so single bytes survive a trip through UTF-8.
    uint32_t CharToUnicode(uint16_t code) const;
    uint32_t OemCharToUnicode(uint8_t byte) const { return oem_unicode_[byte]; }

    // UTF-8 of code-page bytes (every byte is kept, see CharToUnicode).
    std::string ToUtf8(const std::string& bytes) const;
    // Code-page bytes of UTF-8. False when the text is not valid UTF-8 or holds a character the page
    // lacks; each such character is then written as '?'.
    bool FromUtf8(const std::string& utf8, std::string* bytes) const;

    // Single-byte case mapping by the page (the letters of a pair are never touched).
    uint8_t Upper(uint8_t byte) const { return upper_[byte]; }
    uint8_t Lower(uint8_t byte) const { return lower_[byte]; }
    bool IsUpper(uint8_t byte) const { return (flags_[byte] & kUpper) != 0; }
    bool IsLower(uint8_t byte) const { return (flags_[byte] & kLower) != 0; }
    bool IsAlpha(uint8_t byte) const { return (flags_[byte] & kAlpha) != 0; }
    uint8_t OemToAnsi(uint8_t byte) const { return oem_to_ansi_[byte]; }
    uint8_t AnsiToOem(uint8_t byte) const { return ansi_to_oem_[byte]; }

    ~CodePage();

private:
    CodePage() = default;
    bool Load(int number);
    void LoadCase();

    enum : uint8_t { kUpper = 1, kLower = 2, kAlpha = 4 };
    struct Converter;
    int number_ = 0;
    int oem_number_ = 0;
    bool double_byte_ = false;
    std::string language_;
    std::string iconv_name_;
    std::array<bool, 256> lead_{};
    std::array<uint32_t, 256> unicode_{};  // the single bytes
    std::array<uint32_t, 256> oem_unicode_{};
    std::unordered_map<uint32_t, uint8_t> byte_of_;  // the single bytes, back from Unicode
    std::array<uint8_t, 256> upper_{}, lower_{}, flags_{};
    std::array<uint8_t, 256> oem_to_ansi_{}, ansi_to_oem_{};
    std::unique_ptr<Converter> to_utf8_, from_utf8_;
    std::unique_ptr<Converter> pairs_;  // a pair to its code point, under rows_lock_
    // The pairs' code points, a row of 256 per lead byte worked out on first use.
    mutable std::mutex rows_lock_;
    mutable std::array<std::unique_ptr<std::array<uint32_t, 256>>, 256> rows_;
};

// The platform's ANSI code page: platform.ini's `codepage=`, read afresh when the settings are.
const CodePage& AnsiCodePage();
// The code page a locale name ("ru_RU.UTF-8", "zh_TW") stands for; 1252 for any other.
int CodePageOfLocale(const std::string& locale);
// The code page the environment's locale stands for: LC_ALL, else LC_CTYPE, else LANG.
int CodePageOfEnvironment();

}  // namespace kernel
