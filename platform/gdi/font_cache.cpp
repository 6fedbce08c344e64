#include "gdi/font_cache.h"

#include <cctype>
#include <cstring>
#include <list>
#include <map>
#include <string>
#include <utility>

#include "gdi/text_bridge.h"
#include "kernel/settings.h"
#include "win16/kernel.h"

namespace gdi {
namespace {

// Everything of a LOGFONT that changes the realized font, with the face name compared without case.
std::string KeyOf(const LOGFONT& lf, bool antialias) {
    std::string key;
    key.reserve(64);
    const int16_t numbers[] = {
        lf.lfHeight,    lf.lfWidth,     lf.lfWeight,         lf.lfItalic,
        lf.lfUnderline, lf.lfStrikeOut, lf.lfPitchAndFamily, int16_t(lf.lfCharSet == OEM_CHARSET)};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key += antialias ? 'a' : 'm';
    key += std::to_string(GetAnsiCodePage());
    for (size_t i = 0; i < sizeof lf.lfFaceName && lf.lfFaceName[i]; ++i)
        key += char(std::tolower(static_cast<unsigned char>(lf.lfFaceName[i])));
    return key;
}

// Recently realized fonts stay alive after their font objects are deleted: programs create the same
// font at every paint.
constexpr size_t kKeptFonts = 24;
std::list<std::pair<std::string, std::shared_ptr<RealizedFont>>>& RecentFonts() {
    static std::list<std::pair<std::string, std::shared_ptr<RealizedFont>>> recent;
    return recent;
}

struct HandleEntry {
    std::string key;
    LOGFONT asked;  // the description it was realized for, byte for byte
    bool antialias;
    UINT code_page;  // the glyphs of the bytes, and the face that has them
    std::shared_ptr<RealizedFont> font;
};
std::map<HFONT, HandleEntry>& HandleFonts() {
    static std::map<HFONT, HandleEntry> fonts;
    return fonts;
}

// Read again only when the settings are: text is measured and drawn a call at a time.
bool AntialiasSetting() {
    static unsigned generation = ~0u;
    static bool antialias = true;
    if (generation != kernel::SettingsGeneration()) {
        generation = kernel::SettingsGeneration();
        antialias = kernel::PlatformSettingInRange("antialias", 1, 0, 1) != 0;
    }
    return antialias;
}

std::shared_ptr<RealizedFont> Realize(const std::string& key, const LOGFONT& lf, bool antialias) {
    auto& recent = RecentFonts();
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->first == key) {
            recent.splice(recent.begin(), recent, it);
            return it->second;
        }
    }
    FaceChoice face;
    if (!MatchFace(lf, &face)) return nullptr;
    std::shared_ptr<RealizedFont> font = RealizedFont::Create(face, lf, antialias);
    if (!font) {
        // The matched file would not load: fall back to the plain sans-serif face.
        LOGFONT plain{};
        plain.lfHeight = lf.lfHeight;
        plain.lfWidth = lf.lfWidth;
        plain.lfWeight = lf.lfWeight;
        plain.lfItalic = lf.lfItalic;
        if (!MatchFace(plain, &face) || !(font = RealizedFont::Create(face, lf, antialias))) return nullptr;
    }
    recent.emplace_front(key, font);
    if (recent.size() > kKeptFonts) recent.pop_back();
    return font;
}

}  // namespace

std::shared_ptr<RealizedFont> FontFor(HFONT hfont, const LOGFONT& lf) {
    const bool antialias = AntialiasSetting();
    auto& handles = HandleFonts();
    auto found = hfont ? handles.find(hfont) : handles.end();
    // The same handle with the very same description: no key to make.
    const UINT code_page = GetAnsiCodePage();
    if (found != handles.end() && found->second.antialias == antialias && found->second.code_page == code_page &&
        memcmp(&found->second.asked, &lf, sizeof lf) == 0)
        return found->second.font;
    const std::string key = KeyOf(lf, antialias);
    if (hfont == 0) return Realize(key, lf, antialias);
    // A handle whose description changed was deleted and reused for another font.
    if (found != handles.end() && found->second.key == key) return found->second.font;
    std::shared_ptr<RealizedFont> font = Realize(key, lf, antialias);
    if (font) handles[hfont] = HandleEntry{key, lf, antialias, code_page, font};
    return font;
}

void ForgetFont(HFONT font) { HandleFonts().erase(font); }

}  // namespace gdi
