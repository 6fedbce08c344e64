/*
 * Open takes cards.xml out of a zip held in memory and lets expat fill a Reader with facts and
 * cards. Only after the whole log is parsed is each card joined to its fact and turned into a row
 * by SidesOfView, so a card may stand before its fact. Cards that cannot be joined or shown are
 * counted and explained in messages_. The zip stays open after Open, because Media reads from it
 * later.
 */
#include "mnemosyne_cards.h"

#include <expat.h>
#include <zip.h>

#include <map>

namespace cards {

namespace {

// Also keeps the size within the int that XML_Parse takes.
const uint64_t kMaxCardsXml = 256 * kMiB;

struct Fact {
    std::map<std::string, std::string> fields;  // Mnemosyne's keys: f, b, p_1, m_1, n, text
};

struct CardEntry {
    std::string type, fact, view;  // card_t ("1", "2::custom"), fact id, fact view ("2.2")
};

// The log as expat reads it: type 16 adds a fact (its fields as child elements), type 6 a card.
struct Reader {
    // Keyed by o_id; a later fact entry with the same id overwrites the fields it names and keeps
    // the others.
    std::map<std::string, Fact> facts;
    std::vector<CardEntry> cards;
    // The root element is 1, a log entry 2, a fact's field 3.
    int depth = 0;
    bool in_fact = false;
    std::string fact_id, key, text;

    // expat passes names and values in turn, ended by a null; a missing attribute gives "".
    static std::string Attribute(const XML_Char** attributes, const char* name) {
        for (int i = 0; attributes[i]; i += 2)
            if (std::string(attributes[i]) == name) return attributes[i + 1];
        return "";
    }
    static void Start(void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* r = static_cast<Reader*>(self);
        r->depth++;
        if (r->depth == 2 && std::string(name) == "log") {
            const std::string type = Attribute(attributes, "type");
            r->in_fact = type == "16";
            r->fact_id = Attribute(attributes, "o_id");
            if (type == "6")
                r->cards.push_back(
                    {Attribute(attributes, "card_t"), Attribute(attributes, "fact"), Attribute(attributes, "fact_v")});
        } else if (r->depth == 3 && r->in_fact) {
            r->key = name;
            r->text.clear();
        }
    }
    // The field is stored before depth drops, since the test needs the depth of the element being
    // closed.
    static void End(void* self, const XML_Char*) {
        auto* r = static_cast<Reader*>(self);
        if (r->depth == 3 && r->in_fact) r->facts[r->fact_id].fields[r->key] = r->text;
        if (r->depth == 2) r->in_fact = false;
        r->depth--;
    }
    // expat may hand over one text in several pieces, so they are appended; Start empties text for
    // each field. Text nested deeper than the field itself is passed over.
    static void Characters(void* self, const XML_Char* s, int n) {
        auto* r = static_cast<Reader*>(self);
        if (r->depth == 3 && r->in_fact) r->text.append(s, size_t(n));
    }
};

// The fact keys of a card's question and answer, by its card type and view: front-to-back (1),
// both ways (2), vocabulary (3: the word and its meaning, recognition and production). A type made
// from one of these ("2::my type") shows as it does.
bool SidesOfView(const CardEntry& c, std::string* front, std::string* back) {
    // With type "2::my type" and view "2.2", base is "2" and view is "2", so the front is b and
    // the back f. A view without a dot becomes empty, which only base "1" accepts.
    const std::string base = c.type.substr(0, c.type.find("::"));
    const std::string view = c.view.substr(c.view.find('.') == std::string::npos ? c.view.size()
                                                                                 : c.view.find('.') + 1);
    if (base == "1" || (base == "2" && view == "1")) *front = "f", *back = "b";
    else if (base == "2" && view == "2") *front = "b", *back = "f";
    else if (base == "3" && view == "1") *front = "f", *back = "m_1";
    else if (base == "3" && view == "2") *front = "m_1", *back = "f";
    else return false;
    return true;
}

}  // namespace

MnemosyneCards::~MnemosyneCards() {
    if (zip_) zip_discard(zip_);
}

// The 0 tells libzip not to free the caller's buffer. An opened archive owns its source, so
// discarding it frees both; only when opening fails must the source be freed here.
bool MnemosyneCards::Is(const std::string& bytes) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    zip* z = source ? zip_open_from_source(source, ZIP_RDONLY, &ze) : nullptr;
    const bool is = z && zip_name_locate(z, "cards.xml", 0) >= 0;
    if (z) zip_discard(z);
    else if (source) zip_source_free(source);
    zip_error_fini(&ze);
    return is;
}

bool MnemosyneCards::IsFile(const std::string& path) {
    int code = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    const bool is = z && zip_name_locate(z, "cards.xml", 0) >= 0;
    if (z) zip_discard(z);
    return is;
}

bool MnemosyneCards::Open(const std::string& bytes, std::string* error) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &ze);
    if (source) zip_ = zip_open_from_source(source, ZIP_RDONLY, &ze);
    if (!zip_) {
        *error = std::string("not a Mnemosyne cards file (") + zip_error_strerror(&ze) + ")";
        // The message above is copied first, as its text belongs to ze. The source is still ours
        // because no archive took it.
        if (source) zip_source_free(source);
        zip_error_fini(&ze);
        return false;
    }
    zip_error_fini(&ze);
    std::string xml;
    if (!entries_.Read(zip_, "cards.xml", kMaxCardsXml, &xml, error)) return false;
    Reader reader;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (!parser) {
        *error = "no memory for cards.xml";
        return false;
    }
    XML_SetUserData(parser, &reader);
    XML_SetElementHandler(parser, Reader::Start, Reader::End);
    XML_SetCharacterDataHandler(parser, Reader::Characters);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // The 1 marks this as the whole document, so a log that breaks off early is an error and not a
    // wait for more.
    const bool ok = XML_Parse(parser, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    if (!ok)
        *error = "cards.xml is damaged: line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                 XML_ErrorString(XML_GetErrorCode(parser));
    // Freed only after the line number and error code have been read from it.
    XML_ParserFree(parser);
    if (!ok) return false;
    for (const CardEntry& c : reader.cards) {
        // Counted before any skip, so the numbers in rows and messages are places among all the
        // file's cards.
        const int number = ++cards_;
        std::string front, back;
        const auto fact = reader.facts.find(c.fact);
        if (fact == reader.facts.end() || !SidesOfView(c, &front, &back)) {
            skipped_++;
            messages_.push_back("card " + std::to_string(number) + ": " +
                                (fact == reader.facts.end()
                                     ? "its fact is not in the file"
                                     : "its card type " + c.type + " (view " + c.view + ") is none that cards reads"));
            continue;
        }
        // A field the fact lacks gives an empty side; the card is still kept.
        auto text = [&](const std::string& key) {
            const auto it = fact->second.fields.find(key);
            return it == fact->second.fields.end() ? std::string() : it->second;
        };
        rows_.push_back({Field{text(front), number, 1}, Field{text(back), number, 2}});
    }
    return true;
}

// A libzip archive must not be used by two threads at once, so callers on several threads take
// turns here.
bool MnemosyneCards::Media(const std::string& name, std::string* bytes, std::string* problem) {
    std::lock_guard<std::mutex> lock(media_mutex_);
    return entries_.Read(zip_, name, kMaxMediaFile, bytes, problem);
}

}  // namespace cards
