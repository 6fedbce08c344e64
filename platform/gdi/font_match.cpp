#include "gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "gdi/font_answers.h"
#include "gdi/font_answers_store.h"
#include "kernel/code_page.h"
#include "kernel/settings.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FONT_MATCH_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FONT_MATCH_LEAK_CHECKED 1
#endif
#ifdef FONT_MATCH_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace gdi {
namespace {

std::string LowerFaceName(const LOGFONT& lf) {
    std::string name;
    for (size_t i = 0; i < sizeof lf.lfFaceName && lf.lfFaceName[i]; ++i)
        name += char(std::tolower(static_cast<unsigned char>(lf.lfFaceName[i])));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    return name;
}

struct OldName {
    const char* name;
    FaceClass face_class;
};
const OldName kOldNames[] = {
    {"helv", FaceClass::Sans},        {"helvetica", FaceClass::Sans},        {"ms sans serif", FaceClass::Sans},
    {"arial", FaceClass::Sans},       {"system", FaceClass::Sans},           {"courier", FaceClass::Mono},
    {"courier new", FaceClass::Mono}, {"fixedsys", FaceClass::Mono},         {"terminal", FaceClass::Mono},
    {"tms rmn", FaceClass::Serif},    {"times new roman", FaceClass::Serif}, {"times", FaceClass::Serif},
    {"ms serif", FaceClass::Serif},
};

bool IsOldName(const std::string& name, FaceClass* face_class) {
    for (const OldName& old : kOldNames) {
        if (name == old.name) {
            *face_class = old.face_class;
            return true;
        }
    }
    return false;
}

FaceClass ClassFromPitchAndFamily(BYTE pitch_and_family) {
    if ((pitch_and_family & 0x03) == FIXED_PITCH) return FaceClass::Mono;
    switch (pitch_and_family & 0xF0) {
    case FF_MODERN: return FaceClass::Mono;
    case FF_ROMAN: return FaceClass::Serif;
    default: return FaceClass::Sans;
    }
}

// Families tried in order: the metric-compatible Liberation faces, their other names, then the
// generic alias fontconfig always resolves.
const char* const kSansFamilies[] = {"Liberation Sans", "Arimo", "Arial", "Helvetica", "sans-serif"};
const char* const kSerifFamilies[] = {"Liberation Serif", "Tinos", "Times New Roman", "Times", "serif"};
const char* const kMonoFamilies[] = {"Liberation Mono", "Cousine", "Courier New", "Courier", "monospace"};

bool LoadConfiguration() {
#ifdef FONT_MATCH_LEAK_CHECKED
    // fontconfig loses a few bytes while it parses its configuration, once per process; that is the
    // library's, and must not fail every test run under the leak checker.
    __lsan::ScopedDisabler library_allocations;
#endif
    return FcInit() == FcTrue;
}

bool setup_asked = false;              // StartFontSetup was called, or the configuration loaded here
std::vector<FontAnswer> kept_answers;  // the start-up answers found on disk by StartFontSetup

// fontconfig's configuration in this process, loaded once, when a query the start-up child did not
// answer needs it.
bool Initialized() {
    setup_asked = true;
    static const bool ok = LoadConfiguration();
    return ok;
}

bool SameFamily(const std::string& lower_request, const char* family) {
    if (lower_request.size() != std::strlen(family)) return false;
    for (size_t i = 0; i < lower_request.size(); ++i)
        if (lower_request[i] != std::tolower(static_cast<unsigned char>(family[i]))) return false;
    return true;
}

// Whether any family name of the match (fontconfig lists several for some faces) is the request.
bool HasFamily(FcPattern* match, const std::string& lower_request) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        if (SameFamily(lower_request, reinterpret_cast<const char*>(family))) return true;
    return false;
}

// fontconfig's best face for the families (tried in order) and the query's weight, slant and
// language; null when it has none.
FcPattern* MatchFamilies(const std::vector<const char*>& families, const FontQuery& query) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    for (const char* family : families)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(query.weight));
    FcPatternAddInteger(pattern, FC_SLANT, query.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    if (!query.language.empty()) {
        FcLangSet* languages = FcLangSetCreate();
        if (languages) {
            FcLangSetAdd(languages, reinterpret_cast<const FcChar8*>(query.language.c_str()));
            FcPatternAddLangSet(pattern, FC_LANG, languages);
            FcLangSetDestroy(languages);
        }
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

bool Covers(FcPattern* match, const std::string& language) {
    FcLangSet* languages = nullptr;
    return FcPatternGetLangSet(match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language.c_str())) != FcLangDifferentLang;
}

template <size_t N>
std::vector<const char*> FamilyList(const char* const (&families)[N]) {
    return std::vector<const char*>(families, families + N);
}

// One fontconfig match, with the configuration loaded in this process. The family, when not empty,
// is tried before the class's families and must be what fontconfig matched. A language the class's
// families lack (the ideographs, Thai) is asked of the class's generic name alone, which fontconfig
// resolves to a face that has it.
bool MatchWithFontconfig(const FontQuery& query, FaceChoice* choice) {
    if (!Initialized()) return false;
    const std::string& family = query.family;
    const FaceClass face_class = query.face_class;
    std::vector<const char*> families;
    if (!family.empty()) families.push_back(family.c_str());
    std::vector<const char*> class_families;
    switch (face_class) {
    case FaceClass::Sans: class_families = FamilyList(kSansFamilies); break;
    case FaceClass::Serif: class_families = FamilyList(kSerifFamilies); break;
    case FaceClass::Mono: class_families = FamilyList(kMonoFamilies); break;
    }
    families.insert(families.end(), class_families.begin(), class_families.end());
    FcPattern* match = MatchFamilies(families, query);
    if (match && family.empty() && !query.language.empty() && !Covers(match, query.language)) {
        FcPattern* generic = MatchFamilies({class_families.back()}, query);
        if (generic && Covers(generic, query.language)) {
            FcPatternDestroy(match);
            match = generic;
        } else if (generic) {
            FcPatternDestroy(generic);
        }
    }
    if (!match) return false;

    bool ok = false;
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    if ((family.empty() || HasFamily(match, family)) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable) {
        choice->file = reinterpret_cast<const char*>(file);
        int index = 0, matched_weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        choice->index = index;
        choice->bold = matched_weight >= FC_WEIGHT_DEMIBOLD;
        choice->italic = slant != FC_SLANT_ROMAN;
        FcChar8* matched_family = nullptr;
        choice->family = FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch
                             ? reinterpret_cast<const char*>(matched_family)
                             : std::string();
        choice->face_class = face_class;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// fontconfig's answer to one query, kept: the configuration does not change while a program runs,
// and the old names (System, Helv, MS Sans Serif and the rest) all come to the same few queries.
// The answers of the start-up child come first; a query it was not asked loads the configuration.
bool Answer(const FontQuery& query, FaceChoice* choice) {
    static std::map<FontQuery, std::optional<FaceChoice>> answers;
    static bool child_heard = false;
    if (!child_heard) {
        child_heard = true;
        for (FontAnswer& answer : kept_answers) answers.emplace(answer.query, answer.face);
        for (FontAnswer& answer : TakeAnswers()) answers.emplace(answer.query, answer.face);
    }
    auto [answer, fresh] = answers.try_emplace(query);
    if (fresh) {
        FaceChoice found;
        if (MatchWithFontconfig(query, &found)) answer->second = found;
    }
    if (!answer->second) return false;
    *choice = *answer->second;
    return true;
}

// What the old face names and the pitch and family bits come to: every class, regular and bold,
// upright and italic.
std::vector<FontQuery> ClassQueries() {
    std::vector<FontQuery> queries;
    for (FaceClass face_class : {FaceClass::Sans, FaceClass::Serif, FaceClass::Mono})
        for (int weight : {FW_NORMAL, FW_BOLD})
            for (bool italic : {false, true})
                queries.push_back({std::string(), face_class, weight, italic, kernel::AnsiCodePage().Language()});
    return queries;
}

}  // namespace

FaceClass ClassifyRequest(const LOGFONT& lf) {
    FaceClass face_class;
    if (IsOldName(LowerFaceName(lf), &face_class)) return face_class;
    return ClassFromPitchAndFamily(lf.lfPitchAndFamily);
}

bool WantsBold(const LOGFONT& lf) { return lf.lfWeight >= FW_SEMIBOLD; }

void StartFontSetup() {
    if (setup_asked) return;
    setup_asked = true;
    // Answers kept from an earlier start, while still true, need neither fontconfig nor a child.
    const std::vector<FontQuery> queries = ClassQueries();
    if (StoredAnswers(queries, &kept_answers)) return;
    // The child matches with a configuration of its own, loaded there, and keeps its answers for the
    // next start; where it cannot be started, the first match loads the configuration here.
    if (kernel::SpeedFeatureOn("font_child")) StartAnswerProcess(queries, MatchWithFontconfig, StoreAnswers);
}

bool MatchFace(const LOGFONT& lf, FaceChoice* choice) {
    const std::string name = LowerFaceName(lf);
    const FaceClass face_class = ClassifyRequest(lf);
    const int weight = std::clamp(lf.lfWeight > 0 ? int(lf.lfWeight) : FW_NORMAL, 1, 1000);
    const bool italic = lf.lfItalic != 0;

    // Matching is slow next to drawing, and programs ask for the same few fonts again and again.
    static std::map<FontQuery, FaceChoice> matched;
    const std::string& language = kernel::AnsiCodePage().Language();
    const FontQuery key{name, face_class, weight, italic, language};
    auto found = matched.find(key);
    if (found != matched.end()) {
        *choice = found->second;
        return true;
    }

    FaceClass old_class;
    FaceChoice result;
    bool ok = false;
    if (!name.empty() && !IsOldName(name, &old_class)) {
        // An installed family asked for by its own name is used as it is.
        ok = Answer(key, &result);
    }
    if (!ok) ok = Answer({std::string(), face_class, weight, italic, language}, &result);
    if (!ok && face_class != FaceClass::Sans)
        ok = Answer({std::string(), FaceClass::Sans, weight, italic, language}, &result);
    if (!ok) return false;
    matched[key] = result;
    *choice = result;
    return true;
}

}  // namespace gdi
