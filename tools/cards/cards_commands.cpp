/*
 * Runs the cards command line: RunCards parses the arguments, fixes the code page and passes the
 * streams to one function for the command, whose return value is the exit code. Import brings each
 * kind of input to the same rows and rules, tries the texts without media, converts the media, and
 * writes the card lists after that. The other card list commands load a file with LoadCardFile and
 * read it from the globals card and drill. Those two hold one list at a time, so a command frees
 * card before it takes up the next list or returns.
 */
#include "cards_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "card_rows.h"
#include "card_text.h"
#include "drilloc.h"
#include "export_anki.h"
#include "import_sources.h"
#include "html_text.h"
#include "input_limits.h"
#include "media_writer.h"
#include "mnemosyne_cards.h"
#include "note_fields.h"
#include "review_history.h"
#include "drillof.h"
#include "drillog.h"

namespace cards {

namespace {

// The drill settings of the card list in hand (the program keeps them in global).
GLOBAL_CLASS drill;

// Printed to out with exit code 0 when asked for, and to err after a usage error. Its figures,
// such as 668 cards and 20 and 12 bytes, are plain text: when CARDFILE_MAXCARDS or a field's width
// changes, they have to be changed here as well.
const char kUsage[] =
    "usage: cards import IN.csv|IN.tsv|IN.txt|IN.apkg|- -o OUT.crd [options]\n"
    "       cards export IN.crd -o OUT.csv|OUT.tsv|- [--columns LIST] [--tsv] [--no-header]\n"
    "       cards export IN.crd -o DECK.apkg | -o DECK.txt --to anki|mnemosyne\n"
    "       cards list-decks IN.apkg\n"
    "       cards show IN.crd\n"
    "       cards check IN.crd\n"
    "       cards due IN.crd\n"
    "       cards history IN.crd\n"
    "\n"
    "Makes Drillo's card list files from CSV or tab-separated text (one card a row), Anki packages\n"
    "and text exports, and Mnemosyne's .cards exports and tab-separated files; and back to text, an\n"
    "Anki package, or the tab-separated text Mnemosyne imports.\n"
    "\n"
    "import options:\n"
    "  --columns LIST   which field each column holds (default front,back): front, back, frontcolor,\n"
    "                   backcolor (colour names BLACK..WHITE or 0..15), frontbmp, backbmp, frontwav,\n"
    "                   backwav (file names), frontitalic, backitalic (1 or 0); - skips a column\n"
    "                   For a package: the note fields of each side, by name:\n"
    "                   front=Word,Image back=Meaning,Audio (default: by the note type's field names)\n"
    "  --header         the first row names the columns (as --columns does); without it a first\n"
    "                   row of column names only is taken as the header (--no-header: never)\n"
    "  --tsv, --csv     the input's kind (default: a \"#separator:\" line, else by its extension,\n"
    "                   .csv comma, .tsv and .txt tab; else guessed, never at a colon in a time)\n"
    "  --from mnemosyne Mnemosyne's tab-separated file (front, back; or foreign word,\n"
    "                   pronunciation, translation, notes). An Anki package (.apkg) is known by itself;\n"
    "                   --from csv, tsv are --csv, --tsv; --from anki is Anki's text or package\n"
    "  --reverse        a package's note types that make reversed cards give those cards too (one\n"
    "                   with an Add Reverse field where it is filled)\n"
    "  --split          more than 668 cards become numbered card lists (OUT1.crd, OUT2.crd, ...)\n"
    "  --deck NAME      only that deck of a package, with its subdecks (Spanish::Verbs)\n"
    "  --verbose        name, note by note, the media that no side keeps\n"
    "  --jobs N         media converted at once (default one for each core)\n"
    "  --html, --no-html  fields hold HTML (tags dropped, entities decoded); default: as a \"#html:\"\n"
    "                   header line says, else yes for tab-separated text and no for CSV\n"
    "  --cut            cut texts over 20 bytes and file names over 12, with a warning\n"
    "                   (otherwise they are refused and nothing is written)\n"
    "  --skip-bad       write the notes that fit, leaving out (and counting) those refused\n"
    "  --complex        complex cards (default simple)\n"
    "  --buttons N      answer buttons of complex cards: 0, 2, 3 or 4 (default 0)\n"
    "  --count N|all    cards one drill shows (default all)\n"
    "  --front-color C, --back-color C   default colours (default DARKBLUE and DARKRED)\n"
    "  --horizontal     the wide card layout (default the tall one)\n"
    "A side's italics, bitmaps and sounds are switched on when a card has them.\n"
    "Pictures (<img src=...>: PNG, JPEG, GIF) and sounds ([sound:...]: MP3, Ogg Vorbis, WAV) that\n"
    "HTML fields name become 24-bit BMP (at most 640x480) and 16-bit WAV files beside OUT.crd, under\n"
    "8.3 names; a missing or undecodable one is reported and its card keeps its text.\n"
    "Texts are UTF-8 (made NFC) and become the card list's code page, a double-byte character two\n"
    "bytes of a text's 20; a character the code page lacks is an error. At most 668 cards a\n"
    "list. Cloze notes give a card for each cloze number; a card with nothing on it is left out.\n"
    "Inputs are bounded (see the man page's LIMITS); one that is no regular file is refused.\n"
    "  --codepage N     the card list's code page (every command): 1250 1251 1252 1253 1254 1257 1258\n"
    "                   874 932 936 949 950; default the platform's (platform.ini codepage=, else\n"
    "                   from the locale). A card list is read in the code page it was written in.\n"
    "\n"
    "export writes every field with a header row unless --columns chooses some; UTF-8. To an .apkg\n"
    "file it writes an Anki package with the cards' bitmaps and waves; with --to anki, Anki's text;\n"
    "with --to mnemosyne, two columns for Mnemosyne's tab-separated importer, the media beside it.\n"
    "list-decks names a package's decks with their notes.\n"
    "check lists what the reader refuses (wrong type, cut short, over 668 cards), texts without a\n"
    "terminator and colours above 15.\n"
    "due prints \"due N, new M, next YYYY-MM-DD\" (cards due now, new cards today's limit lets in,\n"
    "the next day a card comes due), then a line a card: the day it is due (\"new\" for a new card),\n"
    "its front and its back, tab-separated; history prints the list's review log as CSV. Both read the\n"
    "log Drillo's review schedule keeps in $XDG_STATE_HOME/drillo (~/.local/state/drillo) and the\n"
    "settings of .\\drillo.ini's [Review] section; days are UTC days. Importing an .apkg carries its\n"
    "review log into the log of the list written. DRILLO_TEST_TIME (for tests only) sets the clock.\n"
    "Exit codes: 0 done, 1 bad input or a file that cannot be read or written, 2 wrong usage.\n";

// The options as typed. An empty string means the option was not given, and apart from --jobs the
// values are checked by the command that uses them. Opposite switches may both be set; for a text
// table --tsv then wins over --csv, --html over --no-html and --header over --no-header.
struct Arguments {
    std::string command;
    std::vector<std::string> files;
    std::string output;
    std::string columns;
    bool header = false, no_header = false, tsv = false, csv = false, html = false, no_html = false, cut = false;
    bool complex = false, horizontal = false, reverse = false, split = false, verbose = false, skip_bad = false;
    int jobs = 0;  // media converted at once; 0: one for each core
    std::string buttons, count, front_color, back_color, from, to, deck, jobs_text, codepage;
};

// The first argument is taken as the command without a check; RunCards refuses an unknown one.
// Options and files may come in any order after it, and the last of a repeated option counts.
bool ParseArguments(const std::vector<std::string>& args, Arguments* a, std::string* error) {
    if (args.empty()) {
        *error = "no command";
        return false;
    }
    a->command = args[0];
    for (size_t i = 1; i < args.size(); i++) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like, so that "-o -" and "--columns -,front"
        // work; moving i past it keeps the loop from reading it as an option or a file.
        auto value = [&](std::string* into) {
            if (i + 1 >= args.size()) {
                *error = arg + " needs a value";
                return false;
            }
            *into = args[++i];
            return true;
        };
        bool ok = true;
        if (arg == "-o" || arg == "--output") ok = value(&a->output);
        else if (arg == "--columns") ok = value(&a->columns);
        else if (arg == "--buttons") ok = value(&a->buttons);
        else if (arg == "--count") ok = value(&a->count);
        else if (arg == "--front-color") ok = value(&a->front_color);
        else if (arg == "--back-color") ok = value(&a->back_color);
        else if (arg == "--from") ok = value(&a->from);
        else if (arg == "--to") ok = value(&a->to);
        else if (arg == "--deck") ok = value(&a->deck);
        else if (arg == "--jobs") ok = value(&a->jobs_text);
        else if (arg == "--split") a->split = true;
        else if (arg == "--verbose") a->verbose = true;
        else if (arg == "--reverse") a->reverse = true;
        else if (arg == "--header") a->header = true;
        else if (arg == "--no-header") a->no_header = true;
        else if (arg == "--tsv") a->tsv = true;
        else if (arg == "--csv") a->csv = true;
        else if (arg == "--html") a->html = true;
        else if (arg == "--no-html") a->no_html = true;
        else if (arg == "--cut") a->cut = true;
        else if (arg == "--skip-bad") a->skip_bad = true;
        else if (arg == "--codepage") ok = value(&a->codepage);
        else if (arg == "--complex") a->complex = true;
        else if (arg == "--horizontal") a->horizontal = true;
        else if (arg.size() > 1 && arg[0] == '-') {
            *error = "unknown option " + arg;
            return false;
        } else {
            // A lone "-" lands here too, as the name of standard input, because the test above
            // asks for more than one character.
            a->files.push_back(arg);
        }
        if (!ok) return false;
    }
    if (!a->jobs_text.empty()) {
        char* end = nullptr;
        const long n = std::strtol(a->jobs_text.c_str(), &end, 10);
        // A character left over refuses "4x", and a number too large for a long comes back as the
        // largest long, which the range refuses.
        if (*end || n < 1 || n > 256) {
            *error = "--jobs takes a number from 1 to 256";
            return false;
        }
        a->jobs = int(n);
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// Only s is folded to lower case, so tail has to be given in lower case: "DECK.APKG" ends with
// ".apkg".
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); i++) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// Writes data through the platform's safe replace, so that path is either the old file or the whole
// new one.
bool WriteAtomically(const std::string& path, const std::string& data, std::string* error) {
    // The result is 0 or an error number that strerror can name.
    const int failure = ReplaceHostFileWith(path.c_str(), data.data(), data.size());
    if (failure) *error = "cannot write " + path + ": " + std::strerror(failure);
    return failure == 0;
}

// The card list file's bytes, laid out by the program's own header and card records.
std::string CardFileBytes() {
    // The settings in drill go into the header, so the caller must have set them, the side flags
    // and the card count among them, before asking for the bytes. A list without cards is the
    // header alone.
    BYTE header[CARDFILE_HEADER];
    const WORD n = card.Getlen();
    CardFileHeader(drill, header, n);
    std::string bytes(reinterpret_cast<const char*>(header), CARDFILE_HEADER);
    if (n) {
        card.LockUp();
        bytes.append(card.Getp_mem(), size_t(n) * sizeof(CARD_CLASS::CARD_STRUCT));
        card.LockDown();
    }
    return bytes;
}

const char* ProblemText(int problem) {
    switch (problem) {
    case CARDFILE_NOTYPE: return "is not a card list file (wrong type)";
    case CARDFILE_TOOMANY: return "says it holds more than 668 cards";
    case CARDFILE_SHORT: return "is cut short: it holds fewer cards than its header says";
    default: return "";
    }
}

// Reads a card list file into card and drill, as Drillo's reader takes it.
bool LoadCardFile(const std::string& path, std::istream& in, std::string* error, std::string* bytes) {
    // On success card stays allocated, and the caller must free it. *bytes keeps the whole file,
    // which lets Check see what follows the last card. The settings are taken last, so a file that
    // fails leaves drill as it was.
    if (!ReadInput(path, in, kMaxCardFile, 0, bytes, error)) return false;
    WORD n = 0;
    const int problem = CardFileProblem(reinterpret_cast<const BYTE*>(bytes->data()), DWORD(bytes->size()), &n);
    if (problem != CARDFILE_FITS) {
        *error = path + " " + ProblemText(problem);
        return false;
    }
    if (!card.Alloc(int16_t(n))) {
        *error = "no memory for the cards";
        return false;
    }
    if (n) {
        card.LockUp();
        // The file holds the records in the struct's own layout, so they are copied as one block.
        // CardFileProblem must have passed before this: it is what refuses a file with fewer cards
        // than the count n read from its header.
        std::memcpy(card.Getp_mem(), bytes->data() + CARDFILE_HEADER, size_t(n) * sizeof(CARD_CLASS::CARD_STRUCT));
        card.LockDown();
    }
    CardFileSettings(&drill, reinterpret_cast<const BYTE*>(bytes->data()));
    return true;
}

bool ColourSetting(const std::string& name, int16_t* into, std::string* error) {
    for (int i = 0; i < 16; i++) {
        if (Lower(name) == Lower(colornames[i]) || name == std::to_string(i)) {
            *into = int16_t(i);
            return true;
        }
    }
    *error = "\"" + name + "\" is not a colour (BLACK to WHITE, or 0 to 15)";
    return false;
}

// The drill settings: the New command's, then the options.
bool Settings(const Arguments& a, int rows, std::string* error) {
    // Each setting is given its default first, so nothing remains from a list handled before.
    // Import calls this with 0 rows, as the number of cards is not known yet, and sets it list by
    // list later unless --count has turned Getall off.
    drill.Setall(1);
    drill.Setsimple(a.complex ? 0 : 1);
    drill.Setvertical(a.horizontal ? 0 : 1);
    drill.Setbuttons(0);
    drill.Setcards(int16_t(rows));
    int16_t front = 1, back = 4;  // DARKBLUE, DARKRED
    if (!a.front_color.empty() && !ColourSetting(a.front_color, &front, error)) return false;
    if (!a.back_color.empty() && !ColourSetting(a.back_color, &back, error)) return false;
    drill.Setdfrontcolor(front);
    drill.Setdbackcolor(back);
    if (!a.buttons.empty()) {
        if (a.buttons != "0" && a.buttons != "2" && a.buttons != "3" && a.buttons != "4") {
            *error = "--buttons takes 0, 2, 3 or 4";
            return false;
        }
        // The check above leaves a single digit, so its character minus '0' is the number: '3'
        // gives 3.
        drill.Setbuttons(int16_t(a.buttons[0] - '0'));
    }
    if (!a.count.empty() && a.count != "all") {
        char* end = nullptr;
        const long n = std::strtol(a.count.c_str(), &end, 10);
        if (*end || n < 1 || n > CARDFILE_MAXCARDS) {
            *error = "--count takes all or a number from 1 to 668";
            return false;
        }
        drill.Setall(0);
        drill.Setcards(int16_t(n));
    }
    return true;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
    return list;
}

// Reads CSV or TSV (an Anki text export among them) into rows and their columns, by the options,
// the header lines and the header row.
bool RowsFromTable(const Arguments& a, const std::string& input, const std::string& data, NoteRows* rows,
                   ImportRules* rules, std::ostream& err, std::string* error) {
    // An option decides the separator before the extension does, and the extension before a guess
    // from the data: notes.csv is split at commas, notes.csv with --tsv at tabs, and standard
    // input, which has no extension, as GuessSeparator finds.
    const bool by_name = EndsWith(input, ".csv") || EndsWith(input, ".tsv") || EndsWith(input, ".txt");
    const bool want_tsv = a.tsv || Lower(a.from) == "tsv", want_csv = a.csv || Lower(a.from) == "csv";
    const bool tsv = want_tsv || (!want_csv && (EndsWith(input, ".tsv") || EndsWith(input, ".txt")));
    const char separator = want_tsv ? '\t' : want_csv ? ',' : by_name ? (tsv ? '\t' : ',') : GuessSeparator(data);
    Table table;
    if (!ReadTable(data, separator, &table, error)) {
        *error = input + ": " + *error;
        return false;
    }
    DropProgramColumns(&table);
    // The first of these that speaks decides: --html, --no-html, the file's own header line, and
    // last the kind of text, where tabs mean HTML. A header line with any value but "true" means
    // plain text.
    rules->html = a.html || (!a.no_html && (table.html.empty() ? tsv || separator == '\t' : table.html == "true"));
    std::string list = a.columns.empty() ? "front,back" : a.columns;
    // ParseColumns serves only as a test here. If the file's column names are all card fields,
    // they are used as they stand; if one is not, the position decides instead.
    std::vector<int> ignored_columns;
    std::string ignored;
    if (a.columns.empty() && !table.columns.empty() &&
        !ParseColumns(JoinNames(table.columns), &ignored_columns, &ignored)) {
        // A flash-card program's names: the first two fields are front and back, the rest skipped.
        std::vector<std::string> names;
        // The names Word, Meaning, Tags become "front,back,-", with a line on err that Tags is
        // skipped. A column without a name is skipped without a word.
        for (size_t i = 0; i < table.columns.size(); i++) {
            names.push_back(i == 0 ? "front" : i == 1 ? "back" : "-");
            if (i >= 2 && !table.columns[i].empty())
                err << "cards: " << input << ": the column " << table.columns[i] << " is skipped\n";
        }
        list = JoinNames(names);
    } else if (a.columns.empty() && !table.columns.empty()) {
        list = JoinNames(table.columns);
    } else if (a.columns.empty() && table.header_lines) {
        // A flash-card program's export: the fields after front and back are its own.
        size_t widest = 2;
        // CardsFromRows refuses filled fields beyond the columns named, so the list is made as
        // long as the longest row: a widest row of 4 gives "front,back,-,-".
        for (const auto& row : table.rows) widest = std::max(widest, row.size());
        list = "front,back";
        for (size_t i = 2; i < widest; i++) list += ",-";
    }
    bool header = a.header;
    // The first row is examined only when neither an option nor the file itself has named the
    // columns, so a row of cards is not lost where the columns are already known.
    if (!header && !a.no_header && a.columns.empty() && table.columns.empty() && !table.rows.empty()) {
        // A first row of nothing but column names is the header, as cards export writes it.
        std::vector<std::string> names;
        for (const Field& f : table.rows.front()) names.push_back(f.text);
        std::vector<int> columns;
        // ParseColumns accepts "-" as a name, so a first card made of dashes would pass for a
        // header; a real header has no skipped column here. With --header given, dashes are
        // allowed.
        header = ParseColumns(JoinNames(names), &columns, &ignored) &&
                 std::find(columns.begin(), columns.end(), int(kSkip)) == columns.end();
    }
    if (header) {
        if (table.rows.empty()) {
            *error = input + ": no header row";
            return false;
        }
        std::vector<std::string> names;
        for (const Field& f : table.rows.front()) names.push_back(f.text);
        list = JoinNames(names);
        // The fields carry their own line numbers, so messages about the remaining rows still
        // point to the right place in the file.
        table.rows.erase(table.rows.begin());
    }
    if (!ParseColumns(list, &rules->columns, error)) return false;
    rows->rows = std::move(table.rows);
    rows->notes = int(rows->rows.size());
    return true;
}

// Gives an empty text for a name without a folder, which the users of the path turn into "." where
// they need one.
std::string Folder(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent;
}

// Media beside a text file: a plain name in the input's folder.
FetchMedia FolderMedia(const std::string& folder) {
    // The folder is captured by value because the function returned outlives this call. ReadInput
    // wants a stream as well; an empty one is enough, as a path with a folder in front is never
    // the "-" of standard input.
    return [folder](const std::string& name, std::string* bytes, std::string* problem) {
        const std::filesystem::path path = std::filesystem::path(folder.empty() ? "." : folder) / name;
        std::string error;
        std::istringstream none;
        if (!ReadInput(path.string(), none, kMaxMediaFile, 0, bytes, &error)) {
            *problem = error;
            return false;
        }
        return true;
    };
}

// Two reasons with counts 1 and 2 give " (a: 1, b: 2)", with the blank in front so that it can
// follow a number directly; an empty map gives an empty text.
std::string Reasons(const std::map<std::string, int>& why) {
    std::string text;
    for (const auto& [reason, n] : why) text += (text.empty() ? " (" : ", ") + reason + ": " + std::to_string(n);
    return text.empty() ? "" : text + ")";
}

// The signature of a zip's first entry. Data shorter than four bytes compares unequal, and so does
// a zip without entries, which starts with another record.
bool IsZip(const std::string& data) { return data.compare(0, 4, "PK\x03\x04") == 0; }

// Pads a UTF-8 text with blanks to width columns of a terminal (an ideograph takes two); line breaks
// and tabs show as \n, \r and \t.
std::string Pad(const std::string& text, size_t width) {
    // Going byte by byte is enough, as the bytes of a longer UTF-8 character are all above 0x7F
    // and never look like a tab or line break. A text that fills its column is not cut but
    // followed by one blank, so that columns never run together.
    std::string shown;
    for (char c : text) shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
    const size_t columns = TerminalColumns(shown);
    return shown + std::string(columns < width ? width - columns : 1, ' ');
}

// The name of card list k of n that --split writes: the number after the stem, which is shortened
// to keep an 8.3 name 8.3 (SPANISH.CRD: SPANISH1.CRD ... SPANIS10.CRD).
std::string SplitName(const std::string& output, int k) {
    const std::filesystem::path path(output);
    std::string stem = path.stem().string();
    const std::string number = std::to_string(k);
    // A stem over 8 characters is no 8.3 name to begin with and is kept whole: VOCABULARY.crd
    // gives VOCABULARY2.crd. The inner min keeps the subtraction from wrapping.
    if (stem.size() <= 8) stem = stem.substr(0, 8 - std::min<size_t>(8, number.size()));
    return (path.parent_path() / (stem + number + path.extension().string())).string();
}

// Rows in lists of at most 668 cards.
std::vector<std::vector<std::vector<Field>>> Lists(std::vector<std::vector<Field>> rows) {
    std::vector<std::vector<std::vector<Field>>> lists;
    // 1400 rows give lists of 668, 668 and 64. The rows are moved out of the argument, so a caller
    // who still needs them must pass a copy.
    for (size_t at = 0; at < rows.size(); at += CARDFILE_MAXCARDS) {
        const size_t end = std::min(rows.size(), at + size_t(CARDFILE_MAXCARDS));
        lists.emplace_back(std::make_move_iterator(rows.begin() + long(at)),
                           std::make_move_iterator(rows.begin() + long(end)));
    }
    // No rows still make one empty list, so the loops over the lists run once and an input without
    // cards gives a card list of none.
    if (lists.empty()) lists.emplace_back();
    return lists;
}

// Whether a row would give a card with no text and no media on either side.
bool EmptyCard(const std::vector<Field>& row, const ImportRules& rules) {
    // Blanks and line breaks count as nothing, and HTML is judged by the text left once its tags
    // are gone. Fields in skipped columns, or beyond the columns named, do not save a card; a
    // filled field in a kept column does, whichever it is.
    for (const Field& f : row) {
        const size_t k = size_t(f.column - 1);
        const int column = k < rules.columns.size() ? rules.columns[k] : kSkip;
        if (column == kSkip) continue;
        const bool text = column == kFront || column == kBack;
        const std::string shown = text && rules.html ? PlainFromHtml(f.text) : f.text;
        if (shown.find_first_not_of(" \t\r\n") != std::string::npos) return false;
    }
    return true;
}

bool OpenPackage(const std::string& input, std::istream& in, AnkiPackage* package, std::string* data,
                 std::ostream& err) {
    // A named file is opened by the package itself and *data stays empty; only standard input is
    // read into *data. Every way of failing has put its message on err, so the caller just
    // returns.
    std::string error;
    bool zip = false;
    if (input != "-") {
        if (!CheckZipFile(input, kMaxPackageFile, &zip, &error)) {
            err << "cards: " << error << "\n";
            return false;
        }
        if (zip && !package->OpenFile(input, &error)) {
            err << "cards: " << input << ": " << error << "\n";
            return false;
        }
        if (!zip) err << "cards: " << input << ": not an Anki package\n";
        return zip;
    }
    if (!ReadInput(input, in, kMaxTextFile, kMaxLine, data, &error, kMaxPackageFile)) {
        err << "cards: " << error << "\n";
        return false;
    }
    if (!IsZip(*data) || !package->Open(*data, &error)) {
        err << "cards: " << input << ": " << (IsZip(*data) ? error : "not an Anki package") << "\n";
        return false;
    }
    return true;
}

int ListDecks(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1) {
        err << "cards: list-decks takes one package\n";
        return kExitUsage;
    }
    AnkiPackage package;
    std::string data;
    if (!OpenPackage(a.files[0], in, &package, &data, err)) return kExitData;
    for (const auto& [name, notes] : DeckCounts(package))
        out << Pad(name, 40) << notes << (notes == 1 ? " note" : " notes") << "\n";
    return kExitOk;
}

// A wrong option gives kExitUsage, and an input or file that fails gives kExitData. Some options
// can be judged only once the input is read, because --columns names note fields for a package but
// card fields for a table.
int Import(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1 || a.output.empty()) {
        err << "cards: import takes one input and -o OUT.crd\n";
        return kExitUsage;
    }
    const std::string from = Lower(a.from);
    if (!from.empty() && from != "mnemosyne" && from != "anki" && from != "csv" && from != "tsv") {
        err << "cards: --from takes anki, mnemosyne, csv or tsv\n";
        return kExitUsage;
    }
    const std::string& input = a.files[0];
    std::string data, error;
    // A package file is read from the file as its entries are needed, not held whole.
    bool zip_file = false;
    if (input != "-" && !CheckZipFile(input, kMaxPackageFile, &zip_file, &error)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    // Both kinds are zips, but MnemosyneCards opens from bytes in memory, so its files are read
    // whole below while an Anki package is opened by its name.
    const bool package_file = zip_file && from != "mnemosyne" && !MnemosyneCards::IsFile(input);
    if (!package_file && !ReadInput(input, in, kMaxTextFile, kMaxLine, &data, &error, kMaxPackageFile)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    ImportRules rules;
    rules.cut = a.cut;
    NoteRows rows;
    AnkiPackage package;
    PackageRows notes;
    // This default serves the text inputs; the two kinds of package replace it with a lookup of
    // their own. Those lambdas hold references to mnemosyne and package, which therefore live in
    // this scope until the media are converted.
    FetchMedia fetch = FolderMedia(input == "-" ? "" : Folder(input));
    MnemosyneCards mnemosyne;
    // Mnemosyne's own export is known by its content, whatever --from says. Any other zip read
    // from standard input counts as an Anki package unless --from mnemosyne was given; data is
    // empty when the package is opened as a file.
    const bool is_cards = IsZip(data) && MnemosyneCards::Is(data);
    const bool is_package = package_file || (IsZip(data) && !is_cards && from != "mnemosyne");
    if (is_cards) {
        if (!mnemosyne.Open(data, &error)) {
            err << "cards: " << input << ": " << error << "\n";
            return kExitData;
        }
        rows.rows = mnemosyne.rows();
        rows.notes = mnemosyne.cards();
        rows.skipped = mnemosyne.skipped();
        rows.messages = mnemosyne.messages();
        rules.columns = {kFront, kBack};
        rules.html = true;
        rules.unit = "card";
        fetch = [&mnemosyne](const std::string& name, std::string* bytes, std::string* problem) {
            return mnemosyne.Media(name, bytes, problem);
        };
    } else if (is_package) {
        if (!(package_file ? package.OpenFile(input, &error) : package.Open(data, &error))) {
            err << "cards: " << input << ": " << error << "\n";
            return kExitData;
        }
        PackageChoice choice;
        choice.reverse = a.reverse;
        choice.deck = a.deck;
        // Here --columns is parsed by ParseSideFields, as note fields for each side, and the card
        // columns below are always front and back.
        if (!a.columns.empty() && !ParseSideFields(a.columns, &choice.sides, &error)) {
            err << "cards: " << error << "\n";
            return kExitUsage;
        }
        // Without this a mistyped deck name would look like a successful import of no cards.
        if (!a.deck.empty() && !HasDeck(package, a.deck)) {
            err << "cards: " << input << ": the package has no deck " << a.deck << " (cards list-decks names them)\n";
            return kExitData;
        }
        RowsOfNotes(package, choice, &notes);
        rows.rows = std::move(notes.rows);
        rows.notes = notes.notes;
        rows.skipped = notes.skipped;
        rows.messages = std::move(notes.messages);
        rules.columns = {kFront, kBack};
        rules.html = true;
        rules.unit = "note";
        fetch = [&package](const std::string& name, std::string* bytes, std::string* problem) {
            return package.Media(name, bytes, problem);
        };
    } else if (from == "mnemosyne") {
        if (!RowsFromMnemosyne(data, &rows, &error)) {
            err << "cards: " << input << ": " << error << "\n";
            return kExitData;
        }
        rules.columns = {kFront, kBack};
        rules.html = !a.no_html;
    } else if (!RowsFromTable(a, input, data, &rows, &rules, err, &error)) {
        err << "cards: " << error << "\n";
        // RowsFromTable puts the input's name in front of errors in the data, and ParseColumns
        // does not: "in.csv: no header row" is bad data, while an error about a column name alone
        // counts as wrong usage.
        return error.compare(0, input.size() + 1, input + ":") == 0 ? kExitData : kExitUsage;
    }
    for (const std::string& m : rows.messages) err << "cards: " << input << ": " << m << "\n";
    if (a.verbose)
        for (const std::string& m : notes.left_out_notes) err << "cards: " << input << ": " << m << "\n";
    // Done before the first try of the texts, because the colour options set here become the
    // default colours of every card.
    if (!Settings(a, 0, &error)) {
        err << "cards: " << error << "\n";
        return kExitUsage;
    }
    rules.frontcolor = drill.Getdfrontcolor();
    rules.backcolor = drill.Getdbackcolor();
    const std::string unit = " " + (rules.unit == "line" ? std::string("row") : rules.unit) + "s";
    if (rows.rows.size() > CARDFILE_MAXCARDS && !a.split) {
        err << "cards: " << input << ": " << rows.notes << unit << " make " << rows.rows.size()
            << " cards, more than the " << CARDFILE_MAXCARDS
            << " a card list holds; --split writes them to numbered card lists (" << SplitName(a.output, 1) << ", "
            << SplitName(a.output, 2) << ", ...); nothing written\n";
        return kExitData;
    }

    // The texts first, without their media: a refused note leaves nothing written.
    std::vector<std::string> messages;
    RowCounts counts;
    bool fits = true;
    RowCounts skipped_bad;  // --skip-bad: the refused rows, named in the messages and counted
    // The first pass tries every row. With --skip-bad, the rows refused are taken out and a second
    // pass tries the rest; without it, or when nothing was refused, the first pass is the only
    // one.
    for (int pass = 0; pass < 2; ++pass) {
        // A copy, because StripMedia changes the texts and Lists moves them away, while
        // AttachMedia still needs the rows with their media.
        std::vector<std::vector<Field>> texts = rows.rows;
        if (rules.html) StripMedia(&texts, rules.columns);
        size_t offset = 0;  // of the list in the rows
        for (const auto& list : Lists(std::move(texts))) {
            const size_t before = counts.refused_rows.size();
            // The call stands before the &&, so that each list is tried and its messages gathered
            // even after an earlier one has failed.
            fits = CardsFromRows(list, rules, &messages, &counts) && fits;
            // CardsFromRows counts rows within its own list; the offset makes them places in the
            // whole input. Row 5 of the second list, after 668 rows, becomes 673.
            for (size_t k = before; k < counts.refused_rows.size(); ++k) counts.refused_rows[k] += offset;
            offset += list.size();
        }
        card.Free();
        // A failure without refused rows, such as no memory, is not cured by leaving rows out, so
        // it ends the loop too.
        if (fits || !a.skip_bad || counts.refused_rows.empty() || pass == 1) break;
        for (const std::string& m : messages) err << "cards: " << input << ": " << m << "\n";
        messages.clear();
        skipped_bad = counts;
        // Erased from the last to the first, as each removal shifts only the rows after it and the
        // lower indexes stay right.
        for (auto row = counts.refused_rows.rbegin(); row != counts.refused_rows.rend(); ++row)
            rows.rows.erase(rows.rows.begin() + ptrdiff_t(*row));
        // The second pass counts afresh; what was skipped waits in skipped_bad and is added back
        // for the summary.
        counts = RowCounts();
        fits = true;
    }
    const std::string folder = Folder(a.output);
    // The writer is made before the converter, whose callback keeps a reference to it, and so is
    // destroyed after it.
    MediaWriter writer(folder);
    MediaConverter converter(folder, fetch,
                             [&writer](const std::string& name, const std::string& bytes, std::string* problem) {
                                 return writer.Add(name, bytes, problem);
                             });
    converter.set_jobs(a.jobs);
    MediaCounts media;
    int empty = 0, made = 0;
    bool pictures = false;
    std::vector<std::pair<std::string, std::string>> lists;  // the card lists' names and bytes
    // For the package's review log, each list's cards' notes (their place in the package, from 1;
    // 0 for none) and whether each is its note's second card, the reversed one.
    std::vector<std::vector<int>> notes_of_lists;
    std::vector<std::vector<bool>> reversed_of_lists;
    if (fits) {
        // The texts go through CardsFromRows a second time below, so warnings and counts from the
        // trial are dropped, or each cut would be reported twice.
        messages.clear();
        counts = RowCounts();
        if (rules.html) AttachMedia(&rows.rows, &rules.columns, &converter, rules.unit, &messages, &media);
        std::string write_error;
        // Flush comes before the error is looked at, as a write may fail only then. The first
        // error is the one kept: a later one does not replace it.
        if (!writer.Flush(&write_error) && converter.write_error().empty()) converter.set_write_error(write_error);
        // A card with nothing to show (a note whose only field was a sound that could not be read).
        const size_t before = rows.rows.size();
        rows.rows.erase(std::remove_if(rows.rows.begin(), rows.rows.end(),
                                       [&](const std::vector<Field>& row) { return EmptyCard(row, rules); }),
                        rows.rows.end());
        empty = int(before - rows.rows.size());
        for (const auto& list : Lists(std::move(rows.rows))) {
            // A media file that could not be written stops the import before any card list is
            // built, so that no list names a file that is missing for that reason.
            if (!converter.write_error().empty() || !CardsFromRows(list, rules, &messages, &counts)) {
                fits = false;
                break;
            }
            int frontflag = 0, backflag = 0;
            SideFlagsOfCards(&frontflag, &backflag);
            // The side flags and the card count belong to this list alone and must be set before
            // CardFileBytes lays out the header from drill.
            drill.Setfrontflag(int16_t(frontflag));
            drill.Setbackflag(int16_t(backflag));
            pictures = pictures || ((frontflag | backflag) & 2);
            // With --count the number given stays in each list; otherwise a drill shows as many
            // cards as the list has.
            if (drill.Getall()) drill.Setcards(int16_t(card.Getlen()));
            made += card.Getlen();
            // Without --split there is one list and it takes the output's own name. With --split
            // even a single list is numbered, so OUT.crd becomes OUT1.crd. The finished bytes are
            // kept in memory, and no list reaches the disk until all of them have been built.
            lists.emplace_back(lists.empty() && !a.split ? a.output : SplitName(a.output, int(lists.size()) + 1),
                               CardFileBytes());
            card.Free();
            std::vector<int> note_of_card;
            std::vector<bool> reversed;
            int same = 0;  // cards of the same note so far
            for (const auto& row : list) {
                // In a package's rows the line is the place of the note in the package; other
                // inputs have no reviews to carry and give 0.
                const int number = is_package && !row.empty() ? row.front().line : 0;
                same = !note_of_card.empty() && number && number == note_of_card.back() ? same + 1 : 0;
                // A third card of one note (a cloze's) has no template the log can name: none is carried.
                note_of_card.push_back(same <= 1 ? number : 0);
                reversed.push_back(same == 1);
            }
            notes_of_lists.push_back(std::move(note_of_card));
            reversed_of_lists.push_back(std::move(reversed));
        }
    }
    // The rows taken out by --skip-bad were counted apart and join the summary here, with their
    // reasons.
    counts.refused += skipped_bad.refused;
    for (const auto& [why, n] : skipped_bad.refused_why) counts.refused_why[why] += n;
    for (const std::string& m : messages) err << "cards: " << input << ": " << m << "\n";
    // The summary is printed even when the import has failed, with 0 cards, so that the counts of
    // what was cut and refused are seen.
    out << input << ": " << rows.notes << unit << " became " << (fits ? made : 0) << " cards";
    if (a.split && fits) out << " in " << lists.size() << " card lists";
    if (rows.skipped) out << ", " << rows.skipped << " skipped";
    if (empty) out << ", " << empty << " empty left out";
    out << "; " << counts.cut << " cut" << Reasons(counts.cut_why) << ", " << counts.refused << " refused"
        << Reasons(counts.refused_why) << "; " << converter.converted() << " media files converted";
    if (media.missing || media.undecodable)
        out << ", " << media.missing << " missing, " << media.undecodable << " undecodable";
    int left_out = 0;
    for (const auto& [why, n] : notes.left_out) left_out += n;
    if (left_out) out << ", " << left_out << " left out" << Reasons(notes.left_out);
    out << "\n";
    // Asked before fits, which a write error has turned false as well: the reason would otherwise
    // be lost behind a bare "nothing written".
    if (!converter.write_error().empty()) {
        err << "cards: " << converter.write_error() << "; the card list is not written\n";
        return kExitData;
    }
    if (!fits) {
        err << "cards: nothing written\n";
        return kExitData;
    }
    if (pictures && drill.Getsimple())
        err << "cards: note: Drillo shows the cards' pictures on complex cards only (--complex)\n";
    // The media are written by now: a card list never names a file that is not there.
    for (const auto& [name, bytes] : lists) {
        // Each list is replaced whole, one after the other; when one fails, the lists before it
        // stay written and the reviews are not carried.
        if (!WriteAtomically(name, bytes, &error)) {
            err << "cards: " << error << "\n";
            return kExitData;
        }
    }
    if (!is_package || package.reviews().empty()) return kExitOk;
    int carried = 0;
    for (size_t i = 0; i < lists.size(); i++) {
        int more = 0;
        const std::string& bytes = lists[i].second;
        // The number of cards is worked back from the length of the bytes CardFileBytes made: the
        // header, then n records and nothing after them.
        const WORD n = WORD((bytes.size() - CARDFILE_HEADER) / sizeof(CARD_CLASS::CARD_STRUCT));
        bool ok = card.Alloc(int16_t(n));
        if (ok && n) {
            card.LockUp();
            std::memcpy(card.Getp_mem(), bytes.data() + CARDFILE_HEADER, size_t(n) * sizeof(CARD_CLASS::CARD_STRUCT));
            card.LockDown();
        }
        // The list is not passed along, so card has to hold list i at this moment; the notes and
        // reversed marks are the ones gathered for the same list.
        ok = ok && CarryReviews(package, notes_of_lists[i], reversed_of_lists[i], &more, &error);
        card.Free();
        if (!ok) {
            err << "cards: " << error << "\n";
            return kExitData;
        }
        carried += more;
    }
    out << input << ": " << carried << " reviews carried into the review log\n";
    return kExitOk;
}

// The card list in hand as Mnemosyne's tab-separated text, its media copied beside it.
int ExportMnemosyne(const Arguments& a, std::ostream& out, std::ostream& err) {
    // The text and the paths of the media are both taken from card here, so the list can be freed
    // before anything is written.
    std::vector<MediaFile> media;
    std::vector<std::string> messages;
    const std::string text = MnemosyneTextOfCards(Folder(a.files[0]), &media, &messages);
    card.Free();
    for (const std::string& m : messages) err << "cards: " << a.files[0] << ": " << m << "\n";
    std::string error;
    // Written to standard output, the text has no folder beside it, and no media are copied.
    if (a.output == "-") return (out << text) ? kExitOk : kExitData;
    const std::filesystem::path beside = std::filesystem::path(Folder(a.output).empty() ? "." : Folder(a.output));
    for (const MediaFile& m : media) {
        const std::filesystem::path to = beside / m.name;
        std::error_code ec;
        // Exporting into the folder the media already lie in would copy each file onto itself. A
        // target that does not exist yet sets ec and gives false instead of throwing, so it is
        // copied.
        if (std::filesystem::equivalent(to, m.path, ec)) continue;
        std::string bytes;
        std::istringstream none;
        if (!ReadInput(m.path, none, kMaxMediaFile, 0, &bytes, &error) ||
            !WriteAtomically(to.string(), bytes, &error)) {
            err << "cards: " << error << "\n";
            return kExitData;
        }
    }
    // The text goes last, so that when it appears the files it names are in place.
    if (!WriteAtomically(a.output, text, &error)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    return kExitOk;
}

int Export(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1 || a.output.empty()) {
        err << "cards: export takes one card list file and -o OUT.csv|OUT.tsv|-\n";
        return kExitUsage;
    }
    // The columns are checked before the file is loaded, so this usage error leaves no card list
    // to free; the check of --to below comes after and has to free it.
    std::vector<int> columns = AllColumns();
    std::string error, bytes;
    if (!a.columns.empty() && !ParseColumns(a.columns, &columns, &error)) {
        err << "cards: " << error << "\n";
        return kExitUsage;
    }
    if (!LoadCardFile(a.files[0], in, &error, &bytes)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    const std::string to = Lower(a.to);
    if (!to.empty() && to != "anki" && to != "csv" && to != "tsv" && to != "mnemosyne") {
        card.Free();
        err << "cards: --to takes anki, mnemosyne, csv or tsv\n";
        return kExitUsage;
    }
    if (to == "mnemosyne") return ExportMnemosyne(a, out, err);
    // An .apkg output makes a package whatever --to says, except for mnemosyne, which has been
    // dealt with above.
    const bool package = EndsWith(a.output, ".apkg");
    if (package || to == "anki") {
        std::string deck = a.files[0] == "-" ? "Drillo" : std::filesystem::path(a.files[0]).stem().string();
        // Control characters in a file name become blanks in the deck's name. The cast matters
        // where char is signed: the bytes of longer UTF-8 characters would be negative and be
        // blanked too.
        for (char& c : deck) c = (unsigned char)c < 0x20 ? ' ' : c;
        std::string text;
        std::vector<std::string> messages;
        const bool ok = !package || AnkiPackageOfCards(Folder(a.files[0]), deck, &text, &messages, &error);
        if (!package) text = AnkiTextOfCards(deck);
        card.Free();
        for (const std::string& m : messages) err << "cards: " << a.files[0] << ": " << m << "\n";
        if (!ok || (a.output == "-" ? !(out << text) : !WriteAtomically(a.output, text, &error))) {
            err << "cards: " << error << "\n";
            return kExitData;
        }
        return kExitOk;
    }
    const char separator = to == "tsv" || a.tsv || EndsWith(a.output, ".tsv") || EndsWith(a.output, ".txt") ? '\t'
                                                                                                            : ',';
    std::string text;
    // The header holds the names ParseColumns knows, so an import of the full export recognises
    // its first row by itself. With --columns no header is written, and the import needs the same
    // list again.
    if (a.columns.empty() && !a.no_header) {
        std::vector<std::string> names;
        for (int c : columns) names.push_back(ColumnName(c));
        text += WriteRow(names, separator);
    }
    for (int i = 0; i < int(card.Getlen()); i++) text += WriteRow(RowOfCard(i, columns), separator);
    card.Free();
    if (a.output == "-") {
        out << text;
        return out ? kExitOk : kExitData;
    }
    if (!WriteAtomically(a.output, text, &error)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    return kExitOk;
}

// The flags 5 give " italics sounds". Each name brings its own blank, as the text follows a comma
// directly.
std::string FlagNames(BYTE flags) {
    std::string names;
    if (flags & 1) names += " italics";
    if (flags & 2) names += " bitmaps";
    if (flags & 4) names += " sounds";
    return names.empty() ? " -" : names;
}

std::string ColourName(BYTE c) { return c < 16 ? colornames[c] : std::to_string(c); }

int Show(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1) {
        err << "cards: show takes one card list file\n";
        return kExitUsage;
    }
    std::string error, bytes;
    if (!LoadCardFile(a.files[0], in, &error, &bytes)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    out << a.files[0] << ": " << card.Getlen() << " cards\n";
    out << "drill: " << (drill.Getall() ? std::string("every card") : std::to_string(drill.Getcards()) + " cards")
        << ", " << (drill.Getsimple() ? "simple" : "complex") << " cards, " << int(drill.Getbuttons())
        << " answer buttons, " << (drill.Getvertical() ? "tall" : "wide") << " layout\n";
    out << "front: " << ColourName(drill.Getdfrontcolor()) << "," << FlagNames(drill.Getfrontflag()) << "\n";
    out << "back:  " << ColourName(drill.Getdbackcolor()) << "," << FlagNames(drill.Getbackflag()) << "\n";
    out << "\n" << Pad("#", 4) << Pad("front", 21) << Pad("back", 21) << Pad("colours", 22) << "files\n";
    for (int i = 0; i < int(card.Getlen()); i++) {
        // The code below picks by position: 0 and 1 are the texts, 2 and 3 the colours, 4 to 7 the
        // file names, 8 and 9 the italics. A change of this order has to be carried through there.
        const std::vector<std::string> r = RowOfCard(i, {kFront, kBack, kFrontColor, kBackColor, kFrontBmp, kFrontWav,
                                                         kBackBmp, kBackWav, kFrontItalic, kBackItalic});
        std::string files;
        for (int k = 4; k < 8; k++)
            if (!r[size_t(k)].empty()) files += (files.empty() ? "" : " ") + r[size_t(k)];
        out << Pad(std::to_string(i + 1), 4) << Pad(r[0] + (r[8] == "1" ? " (i)" : ""), 21)
            << Pad(r[1] + (r[9] == "1" ? " (i)" : ""), 21) << Pad(r[2] + "/" + r[3], 22) << files << "\n";
    }
    card.Free();
    return kExitOk;
}

int Review(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1) {
        err << "cards: " << a.command << " takes one card list file\n";
        return kExitUsage;
    }
    std::string error, bytes;
    if (!LoadCardFile(a.files[0], in, &error, &bytes)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    // The printing functions are given only the stream, so the card list must be loaded before
    // them and freed after.
    if (a.command == "due") PrintDue(out);
    else PrintHistory(out);
    card.Free();
    return kExitOk;
}

int Check(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    if (a.files.size() != 1) {
        err << "cards: check takes one card list file\n";
        return kExitUsage;
    }
    const std::string& path = a.files[0];
    std::string error, bytes;
    if (!LoadCardFile(path, in, &error, &bytes)) {
        err << "cards: " << error << "\n";
        return kExitData;
    }
    int problems = 0;
    // Findings go to err as they are met and are counted, so one run lists them all; card numbers
    // are shown from 1.
    auto report = [&](int i, const std::string& what) {
        err << "cards: " << path << ": card " << i + 1 << ": " << what << "\n";
        problems++;
    };
    // The records are read directly, because RowOfCard stops a text at its field's width and would
    // hide a missing terminator.
    card.LockUp();
    for (int i = 0; i < int(card.Getlen()); i++) {
        const auto* c = reinterpret_cast<const CARD_CLASS::CARD_STRUCT*>(card.Getp_struct(int16_t(i)));
        const struct {
            const char* field;
            const char* name;
            size_t width;
        } texts[] = {
            {c->fronttext, "front text", sizeof c->fronttext}, {c->frontbmp, "front bitmap", sizeof c->frontbmp},
            {c->frontwav, "front sound", sizeof c->frontwav},  {c->backtext, "back text", sizeof c->backtext},
            {c->backbmp, "back bitmap", sizeof c->backbmp},    {c->backwav, "back sound", sizeof c->backwav},
        };
        // strnlen gives the full width when it finds no NUL within the field, and that is the sign
        // of a missing terminator.
        for (const auto& t : texts)
            if (strnlen(t.field, t.width) == t.width) report(i, std::string(t.name) + " has no terminator");
        if (c->frontcolor > 15) report(i, "front colour " + std::to_string(c->frontcolor) + " is above 15");
        if (c->backcolor > 15) report(i, "back colour " + std::to_string(c->backcolor) + " is above 15");
    }
    card.LockDown();
    // Taken before Free, as the length is still needed for the sum and the report below.
    const WORD n = card.Getlen();
    card.Free();
    // LoadCardFile has refused a file shorter than its cards, so this cannot wrap below 0. Extra
    // bytes are mentioned on out but do not count as a problem, and the exit code stays 0 if there
    // is nothing else.
    const size_t extra = bytes.size() - CARDFILE_HEADER - size_t(n) * sizeof(CARD_CLASS::CARD_STRUCT);
    if (extra) out << path << ": " << extra << " bytes after the last card, which Drillo does not read\n";
    if (problems) return kExitData;
    out << path << ": " << n << " cards, no problems\n";
    return kExitOk;
}

}  // namespace

// Works on the streams it is given and reports through its return value, never ending the process
// itself. Help is recognised only as the first argument; anywhere later "--help" is an unknown
// option.
int RunCards(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << kUsage;
        return kExitOk;
    }
    Arguments a;
    std::string error;
    if (!ParseArguments(args, &a, &error)) {
        err << "cards: " << error << "\n" << kUsage;
        return kExitUsage;
    }
    // The code page is kept for the whole process, so a second call would otherwise inherit the
    // one chosen before.
    UseCardCodePage(0);
    if (!a.codepage.empty()) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(a.codepage.c_str(), &end, 10);
        // The first test refuses a text without digits and the second one with something after
        // them; whether the platform has the code page is for UseCardCodePage to say. 0 is
        // accepted and means the platform's own.
        if (end == a.codepage.c_str() || *end || !UseCardCodePage(unsigned(number))) {
            err << "cards: --codepage takes 1250, 1251, 1252, 1253, 1254, 1257, 1258, 874, 932, 936, 949 or 950\n";
            return kExitUsage;
        }
    }
    // The code page is settled by now, as the commands convert card texts from here on.
    if (a.command == "import") return Import(a, in, out, err);
    if (a.command == "list-decks") return ListDecks(a, in, out, err);
    if (a.command == "export") return Export(a, in, out, err);
    if (a.command == "show") return Show(a, in, out, err);
    if (a.command == "check") return Check(a, in, out, err);
    if (a.command == "due" || a.command == "history") return Review(a, in, out, err);
    err << "cards: unknown command " << a.command << "\n" << kUsage;
    return kExitUsage;
}

}  // namespace cards
