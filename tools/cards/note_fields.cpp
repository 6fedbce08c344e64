/*
 * RowsOfNotes turns a package's notes into rows: it drops those outside the chosen deck, finds the
 * note type, and lets SidesOf pick the field numbers of each side. Joined makes the sides' HTML
 * from them; cloze notes go on through ClozeCards, which can give several rows, while others give
 * one row and perhaps its reverse. Notes that cannot be mapped are counted as skipped with a
 * message. ParseSideFields makes the field choice that SidesOf obeys, and DeckCounts uses the same
 * deck test as the rows do.
 */
#include "note_fields.h"

#include <algorithm>
#include <cstdlib>

#include "html_text.h"
#include "note_media.h"

namespace cards {

namespace {

// Changes ASCII letters only; the bytes of other UTF-8 characters pass through, so "É" and "é"
// stay different names.
std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// Empty parts are kept: "a,,b" gives three parts and "" gives one empty part. Callers drop the
// empty ones where they don't matter.
std::vector<std::string> Split(const std::string& s, char c) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t end = s.find(c, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The first match wins when two names differ only in case; -1 when there is none.
int FieldNamed(const AnkiNoteType& type, const std::string& name) {
    for (size_t i = 0; i < type.fields.size(); i++)
        if (Lower(type.fields[i]) == Lower(name)) return int(i);
    return -1;
}

// Matches anywhere in the name, so "Front Audio" counts as a sound field. The words must be in
// lower case already.
bool NameHas(const std::string& name, std::initializer_list<const char*> words) {
    const std::string lower = Lower(name);
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// The fields of each side for a note type, by their names where none are given: a cloze type's text
// alone; else sound fields (Audio, Sound) with the front, picture fields (Image, Picture) with the
// back, and the first two other fields front and back.
bool SidesOf(const AnkiNoteType& type, const SideFields& given, std::vector<int>* front, std::vector<int>* back,
             std::string* missing) {
    front->clear();
    back->clear();
    // Given names outrank recognition, for cloze types too. If just one side is given, the other
    // stays empty and isn't guessed.
    if (!given.front.empty() || !given.back.empty()) {
        for (const auto& [names, side] : {std::pair{&given.front, front}, std::pair{&given.back, back}}) {
            for (const std::string& name : *names) {
                const int i = FieldNamed(type, name);
                if (i < 0) {
                    *missing = name;
                    return false;
                }
                side->push_back(i);
            }
        }
        return true;
    }
    if (type.cloze) {
        const int text = FieldNamed(type, "Text");
        // A cloze type with no field called Text uses its first field.
        front->push_back(text < 0 ? 0 : text);
        return true;
    }
    std::vector<int> texts;
    for (size_t i = 0; i < type.fields.size(); i++) {
        const std::string& name = type.fields[i];
        // This field is a switch that RowsOfNotes reads for the reverse card, not something to
        // show.
        if (Lower(name) == "add reverse") continue;
        if (NameHas(name, {"audio", "sound", "recording"})) front->push_back(int(i));
        else if (NameHas(name, {"image", "picture", "photo"})) back->push_back(int(i));
        else texts.push_back(int(i));
    }
    // With nothing recognised and fewer than two text fields, the first two places are used. In a
    // type of one field, place 1 doesn't exist and FieldText reads it as empty.
    if (texts.size() < 2 && front->empty() && back->empty()) texts = {0, 1};
    // Text goes ahead of the media. For the fields Word, Audio, Image, Meaning the loop gives
    // front {1}, back {2} and texts {0, 3}, which end as front {0, 1} and back {3, 2}. A third
    // text field goes on neither side.
    if (!texts.empty()) front->insert(front->begin(), texts[0]);
    if (texts.size() >= 2) back->insert(back->begin(), texts[1]);
    return true;
}

// A number past the note's own fields gives "", so a note with fewer fields than its type is
// harmless.
std::string FieldText(const AnkiNote& note, int i) {
    return i >= 0 && size_t(i) < note.fields.size() ? note.fields[size_t(i)] : std::string();
}

// Empty fields add no space, so a side whose fields are all empty is itself empty.
std::string Joined(const AnkiNote& note, const std::vector<int>& fields) {
    std::string html;
    for (int i : fields) {
        const std::string f = FieldText(note, i);
        if (!f.empty()) html += (html.empty() ? "" : " ") + f;
    }
    return html;
}

std::string DeckName(const AnkiPackage& package, const AnkiNote& note) {
    const auto it = package.decks().find(note.deck);
    return it == package.decks().end() ? std::string() : it->second;
}

// The added "::" keeps apart decks that merely begin alike: "Spanish::Verbs" is in "Spanish", but
// "Spanish2" is not.
bool InDeck(const std::string& deck, const std::string& chosen) {
    const std::string d = Lower(deck), c = Lower(chosen);
    return d == c || d.compare(0, c.size() + 2, c + "::") == 0;
}

}  // namespace

bool ParseSideFields(const std::string& text, SideFields* sides, std::string* error) {
    *sides = SideFields();
    // Without any "=" this is the older form, which needs exactly two names. That form is not
    // split at spaces, so it is the one that can take a field name with a space in it.
    if (text.find('=') == std::string::npos) {
        const std::vector<std::string> names = Split(text, ',');
        if (names.size() != 2) {
            *error = "for a package --columns names the fields of each side: front=FIELD,... back=FIELD,...";
            return false;
        }
        sides->front = {names[0]};
        sides->back = {names[1]};
        return true;
    }
    for (const std::string& part : Split(text, ' ')) {
        // Several spaces in a row give empty parts.
        if (part.empty()) continue;
        const size_t eq = part.find('=');
        const std::string side = Lower(part.substr(0, eq));
        std::vector<std::string>* into = side == "front" ? &sides->front : side == "back" ? &sides->back : nullptr;
        // Refuses a part without "=", a side other than front or back, and a side that already has
        // names.
        if (eq == std::string::npos || !into || !into->empty()) {
            *error = "\"" + part + "\": for a package --columns takes front=FIELD,... and back=FIELD,...";
            return false;
        }
        for (const std::string& name : Split(part.substr(eq + 1), ','))
            if (!name.empty()) into->push_back(name);
    }
    return true;
}

std::map<std::string, int> DeckCounts(const AnkiPackage& package) {
    std::map<std::string, int> counts;
    // Only makes the entry, at 0, so that decks without notes are listed too.
    for (const auto& [id, name] : package.decks()) counts[name];
    for (const AnkiNote& note : package.notes()) {
        const std::string deck = DeckName(package, note);
        // A note counts for its own deck and for those above it: one in "A::B" adds to "A::B" and
        // to "A". The sums over all decks can therefore pass the number of notes.
        for (auto& [name, n] : counts)
            if (!deck.empty() && InDeck(deck, name)) n++;
    }
    return counts;
}

bool HasDeck(const AnkiPackage& package, const std::string& name) {
    for (const auto& [id, deck] : package.decks())
        if (Lower(deck) == Lower(name)) return true;
    return false;
}

// Works in two passes: the deletions are collected with their places in text, then the text is
// rebuilt once for each distinct number.
std::vector<std::pair<std::string, std::string>> ClozeCards(const std::string& text) {
    struct Deletion {
        size_t start, end;  // of the whole {{c...}}
        int number;
        std::string answer, hint;
    };
    std::vector<Deletion> deletions;
    for (size_t at = text.find("{{c"); at != std::string::npos; at = text.find("{{c", at + 3)) {
        size_t p = at + 3;
        int number = 0;
        // The bound stops the loop before number can overflow an int; digits left over then fail
        // the "::" test below and the text stays as it stands.
        while (p < text.size() && text[p] >= '0' && text[p] <= '9' && number < 10000)
            number = number * 10 + (text[p++] - '0');
        if (p == at + 3 || text.compare(p, 2, "::") != 0) continue;
        const size_t end = text.find("}}", p + 2);
        // No "}}" from here on means that no later deletion could be closed either.
        if (end == std::string::npos) break;
        std::string inside = text.substr(p + 2, end - p - 2), hint;
        // "{{c1::Paris::city}}" gives the answer "Paris" and the hint "city".
        if (const size_t h = inside.find("::"); h != std::string::npos) {
            hint = inside.substr(h + 2);
            inside.resize(h);
        }
        deletions.push_back({at, end + 2, number, inside, hint});
        at = end;
    }
    std::vector<int> numbers;
    for (const Deletion& d : deletions)
        if (std::find(numbers.begin(), numbers.end(), d.number) == numbers.end()) numbers.push_back(d.number);
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::pair<std::string, std::string>> cards;
    // For "{{c1::Paris}} is in {{c2::France::country}}", number 1 gives the front "[...] is in
    // France" and the back "Paris"; number 2 gives "Paris is in [country]" and "France".
    for (int n : numbers) {
        std::string front, back;
        size_t at = 0;
        for (const Deletion& d : deletions) {
            // The plain text between the previous deletion and this one.
            front += text.substr(at, d.start - at);
            if (d.number == n) {
                front += "[" + (d.hint.empty() ? std::string("...") : d.hint) + "]";
                back += (back.empty() ? "" : ", ") + d.answer;
            } else {
                front += d.answer;
            }
            at = d.end;
        }
        front += text.substr(at);
        cards.emplace_back(front, back);
    }
    return cards;
}

void RowsOfNotes(const AnkiPackage& package, const PackageChoice& choice, PackageRows* out) {
    const auto& types = package.types();
    int number = 0;  // the note's place in the package, from 1, with --deck too
    for (const AnkiNote& note : package.notes()) {
        number++;
        if (!choice.deck.empty() && !InDeck(DeckName(package, note), choice.deck)) continue;
        // Counted after the deck filter but before the skips, so notes includes the skipped ones.
        out->notes++;
        const auto type = types.find(note.type);
        if (type == types.end()) {
            out->skipped++;
            out->messages.push_back("note " + std::to_string(number) + ": its note type is not in the package");
            continue;
        }
        std::vector<int> front, back;
        std::string missing;
        if (!SidesOf(type->second, choice.sides, &front, &back, &missing)) {
            out->skipped++;
            out->messages.push_back("note " + std::to_string(number) + ": its note type " + type->second.name +
                                    " has no field " + missing);
            continue;
        }
        auto row = [&](const std::string& f, const std::string& b) {
            out->rows.push_back({Field{f, number, 1}, Field{b, number, 2}});
        };
        if (type->second.cloze) {
            const std::string text = Joined(note, front);
            // Text in which no deletion is found gives no row, and the note is not counted as
            // skipped.
            for (const auto& [f, b] : ClozeCards(text)) row(f, b);
        } else {
            const std::string f = Joined(note, front), b = Joined(note, back);
            row(f, b);
            const int add_reverse = FieldNamed(type->second, "Add Reverse");
            // Where the type has an Add Reverse field, the note's own text in it decides;
            // otherwise two or more templates mean that the type makes reversed cards.
            const bool reversed = add_reverse >= 0 ? !PlainFromHtml(FieldText(note, add_reverse)).empty()
                                                   : type->second.templates >= 2;
            if (choice.reverse && reversed) row(b, f);
        }
        // The media no side keeps: after the first picture and sound of a side, and in unmapped fields.
        std::string left;
        auto leave = [&](const std::string& what, const std::string& name, const std::string& why) {
            out->left_out[why]++;
            left += (left.empty() ? "" : ", ") + what + " " + name + " (" + why + ")";
        };
        for (const std::vector<int>* side : {&front, &back}) {
            const std::string html = Joined(note, *side);
            const std::vector<std::string> pictures = PicturesOf(html), sounds = SoundsOf(html);
            // Starts at 1 because MediaOfSide keeps the first picture and the first sound of a
            // side.
            for (size_t i = 1; i < pictures.size(); i++) leave("the picture", pictures[i], "a second picture");
            for (size_t i = 1; i < sounds.size(); i++) leave("the sound", sounds[i], "a second sound");
        }
        // In a field on neither side even the first picture or sound is lost, so here they are all
        // reported.
        for (size_t i = 0; i < note.fields.size(); i++) {
            if (std::count(front.begin(), front.end(), int(i)) || std::count(back.begin(), back.end(), int(i)))
                continue;
            for (const std::string& p : PicturesOf(note.fields[i])) leave("the picture", p, "in a field not mapped");
            for (const std::string& s : SoundsOf(note.fields[i])) leave("the sound", s, "in a field not mapped");
        }
        if (!left.empty()) out->left_out_notes.push_back("note " + std::to_string(number) + ": left out " + left);
    }
}

}  // namespace cards
