/*
 * Assembles one HTML help document from a frame, a style sheet, a script, five fixed pages and one
 * page per game script. build loads the files and keeps a copy of each text, parses game texts
 * with parse_fragment, sorts the games, renders them and fills the frame's markers. Errors stop
 * the build and leave an empty document, while warnings pile up in the result and let it go on.
 * The final link check needs the finished document, because that is where the ids are known.
 */
#include "help_builder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace helpdoc {
namespace {

// A row's index in part_names is also the sort rank of that part, and required decides whether
// parse_fragment fails without it.
struct PartName {
    std::string_view part;
    std::string_view heading;
    bool required;
};

// The parts of a game page, in the order they are shown.
constexpr std::array<PartName, 6> part_names{{
    {"setup", "Setup", true},
    {"goal", "Goal", true},
    {"rules", "Rules", true},
    {"options", "Options", false},
    {"scoring", "Scoring", true},
    {"strategy", "Strategy", false},
}};

// Pairs the word written in a text's deck header with the label shown in the page banner.
struct DeckName {
    std::string_view word;
    std::string_view tag;
};

// A deck word outside this table makes parse_fragment fail, so a new kind of deck needs a row
// here, and the list in that error message needs the word too.
constexpr std::array<DeckName, 4> deck_names{{
    {"standard", "Standard deck"},
    {"double", "Double deck"},
    {"triple", "Triple deck"},
    {"standard-jokers", "Standard deck with jokers"},
}};

// The markup a game's text may use, and the attributes each tag may carry.
struct AllowedTag {
    std::string_view name;
    // Unused slots are empty strings. They match nothing, since attribute_names does not return
    // empty names.
    std::array<std::string_view, 2> attributes;
};

// Names must be lower case here, because check_markup lowers what it reads before comparing.
constexpr std::array<AllowedTag, 12> allowed_tags{{
    {"p", {}},
    {"ul", {}},
    {"ol", {}},
    {"li", {}},
    {"table", {}},
    {"tr", {}},
    {"th", {"colspan", "rowspan"}},
    {"td", {"colspan", "rowspan"}},
    {"em", {}},
    {"strong", {}},
    {"kbd", {}},
    {"a", {"href"}},
}};

// Stays in the finished document. build makes sure it stands there once, in the data-start
// attribute of the frame.
constexpr std::string_view start_placeholder = "@START@";
// Serves a game without a readable text twice: as its goal line and as its one section.
constexpr std::string_view stand_in_text = "Rules for this game are being written.";

// Gives -1 for an unknown part. render_game uses the rank as an index without a check, so sections
// must come from parse_fragment or use a name from the table.
int part_rank(std::string_view part) {
    for (size_t i = 0; i < part_names.size(); ++i)
        if (part_names[i].part == part) return int(i);
    return -1;
}

// Tests plain characters without the locale, so bytes of UTF-8 text, which may be negative as
// char, are simply not spaces.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Changes ASCII letters only and leaves the other bytes alone, so UTF-8 text stays intact, though
// an accented capital is not lowered.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Binary mode keeps the bytes as they are on disk. False means the file could not be opened or
// that reading it failed.
bool read_file(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Plain text for HTML: markup characters escaped, but an entity written
// on purpose ("&amp;", "&#8212;") kept as it is.
std::string escape_text(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '&') {
            size_t end = text.find(';', i);
            // An entity is one to nine letters, digits or # between & and the next semicolon.
            // "&#8212;" passes with five characters; in "a & b;" the space rules it out, so its &
            // is escaped.
            bool entity = end != std::string_view::npos && end > i + 1 && end - i <= 10 &&
                          std::all_of(text.begin() + long(i) + 1, text.begin() + long(end), [](char e) {
                              return (e >= 'a' && e <= 'z') || (e >= 'A' && e <= 'Z') || (e >= '0' && e <= '9') ||
                                     e == '#';
                          });
            // Only the & is handled here; the rest of the entity is copied by the next turns of
            // the loop.
            out += entity ? "&" : "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            // Quotes matter because the result also goes into double-quoted attributes such as
            // data-title.
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// Reads one "<!-- key: value -->" header line at `pos`.
bool header_line(std::string_view text, size_t& pos, std::string_view key, std::string& value) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    // On failure pos has moved over white space at most; on success it ends just after the
    // comment, ready for the next header.
    if (text.substr(pos, 4) != "<!--") return false;
    size_t end = text.find("-->", pos + 4);
    if (end == std::string_view::npos) return false;
    std::string_view inside = trim(text.substr(pos + 4, end - pos - 4));
    // The colon must follow the key directly, so "title : x" is refused. starts_with is tested
    // first, which keeps the substr position within the string.
    if (!inside.starts_with(key) || inside.substr(key.size(), 1) != ":") return false;
    std::string_view rest = trim(inside.substr(key.size() + 1));
    // An empty value or one that runs over several lines is refused.
    if (rest.empty() || rest.find('\n') != std::string_view::npos) return false;
    value = rest;
    pos = end + 3;
    return true;
}

// The value of attribute `name` in the text of one tag, or nothing.
bool attribute(std::string_view tag, std::string_view name, std::string& value) {
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        // White space must come before the name, so looking for "href" does not stop at
        // "data-href".
        bool starts = at > 0 && is_space(tag[at - 1]);
        size_t p = at + name.size();
        while (p < tag.size() && is_space(tag[p])) ++p;
        if (starts && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && is_space(tag[p])) ++p;
            // Only quoted values count. For href=x the search goes on and may end with nothing
            // found.
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                size_t close = tag.find(tag[p], p + 1);
                if (close == std::string_view::npos) return false;
                value = tag.substr(p + 1, close - p - 1);
                return true;
            }
        }
        // Resumes behind the rejected match, so the search moves forward and ends.
        at = p;
    }
    return false;
}

// Names of the attributes in the text of one tag ("<a href=...").
std::vector<std::string> attribute_names(std::string_view tag) {
    std::vector<std::string> names;
    // Starts at 1 to step over the opening <.
    size_t p = 1;
    while (p < tag.size() && tag[p] != '>' && !is_space(tag[p])) ++p;  // the tag name
    while (p < tag.size()) {
        while (p < tag.size() && (is_space(tag[p]) || tag[p] == '/' || tag[p] == '>')) ++p;
        size_t start = p;
        while (p < tag.size() && !is_space(tag[p]) && tag[p] != '=' && tag[p] != '>') ++p;
        if (p > start) names.push_back(lower(tag.substr(start, p - start)));
        while (p < tag.size() && is_space(tag[p])) ++p;
        if (p < tag.size() && tag[p] == '=') {
            // The value is skipped as a whole, so words inside quotes are not taken for attribute
            // names: title="a b" yields just "title".
            ++p;
            while (p < tag.size() && is_space(tag[p])) ++p;
            if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
                size_t close = tag.find(tag[p], p + 1);
                // With an unclosed quote the rest of the tag counts as value and the loop ends.
                p = close == std::string_view::npos ? tag.size() : close + 1;
            } else {
                while (p < tag.size() && !is_space(tag[p]) && tag[p] != '>') ++p;
            }
        }
    }
    return names;
}

// Warns about markup in a game's text outside the short list it may use.
void check_markup(std::string_view file_name, std::string_view part, std::string_view html,
                  std::vector<std::string>& warnings) {
    // Problems found here are reported as warnings and do not fail the build.
    auto warn = [&](const std::string& what) {
        warnings.push_back(std::string(file_name) + ": section \"" + std::string(part) + "\": " + what);
    };
    size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string_view::npos) {
        if (html.substr(pos, 4) == "<!--") {
            size_t end = html.find("-->", pos + 4);
            if (end == std::string_view::npos) {
                warn("a comment is not closed");
                return;
            }
            // Comments may hold any text, so tags inside them are not checked.
            pos = end + 3;
            continue;
        }
        size_t end = html.find('>', pos);
        if (end == std::string_view::npos) {
            warn("a tag is not closed (write &lt; for a lone <)");
            return;
        }
        std::string_view tag = html.substr(pos, end - pos + 1);
        // The shortest possible tag text is "<>", so index 1 exists. A closing tag has its name
        // one place further on.
        size_t name_start = tag[1] == '/' ? 2 : 1;
        size_t name_end = name_start;
        while (name_end < tag.size() && ((tag[name_end] >= 'a' && tag[name_end] <= 'z') ||
                                         (tag[name_end] >= 'A' && tag[name_end] <= 'Z') ||
                                         (tag[name_end] >= '0' && tag[name_end] <= '9')))
            ++name_end;
        std::string name = lower(tag.substr(name_start, name_end - name_start));
        auto allowed = std::find_if(allowed_tags.begin(), allowed_tags.end(),
                                    [&](const AllowedTag& t) { return t.name == name; });
        // In "a < b > c" the text from < to > looks like a tag, but a space follows the <, so the
        // name is empty.
        if (name.empty()) {
            warn("a lone < (write &lt;)");
        } else if (allowed == allowed_tags.end()) {
            warn("the tag <" + name + "> is not one the help pages use");
        } else if (name_start == 1) {
            // Closing tags are checked by name only; attributes are looked at on opening ones.
            for (const std::string& attr : attribute_names(tag)) {
                bool known = std::find(allowed->attributes.begin(), allowed->attributes.end(), attr) !=
                             allowed->attributes.end();
                if (!known) warn("the attribute " + attr + " on <" + name + "> is not allowed");
            }
            std::string href;
            // Needs a quoted href, because attribute does not accept a bare value.
            if (name == "a" && !attribute(tag, "href", href)) warn("a link without href");
        }
        pos = end + 1;
    }
}

// Writes one game's page: banner, list of sections, the sections themselves and links to its
// neighbours. Title and goal are plain text and get escaped, while section text is markup and goes
// in unescaped. Sections are expected in display order already.
std::string render_game(const Game& game, const Game& previous, const Game& next) {
    const Fragment& f = game.fragment;
    const std::string title = escape_text(f.title);
    std::string out;
    out += "<article class=\"page game\" id=\"" + game.id + "\" data-title=\"" + title + "\">\n";
    out += "<header class=\"banner\">\n<h1>" + title + "</h1>\n";
    out += "<p class=\"banner-line\"><span class=\"tag\">" + deck_tag(f.deck) + "</span> " + escape_text(f.goal) +
           "</p>\n</header>\n";
    out += "<div class=\"layout\">\n<aside class=\"side\">\n<nav class=\"toc\">\n<h2>On this page</h2>\n<ul>\n";
    for (const Section& s : f.sections) {
        std::string_view heading = part_names[size_t(part_rank(s.part))].heading;
        // The target joins game id and part, such as "klondike--rules". The section ids below are
        // built the same way and must stay in step, or these links lead nowhere.
        out += "<li><a href=\"#" + game.id + "--" + s.part + "\">" + std::string(heading) + "</a></li>\n";
    }
    out += "</ul>\n<p class=\"pointer\">Words such as <em>foundation</em> or <em>tableau</em> are explained in the "
           "<a href=\"#glossary\">glossary</a>.</p>\n</nav>\n</aside>\n<div class=\"content\">\n";
    for (const Section& s : f.sections) {
        std::string_view heading = part_names[size_t(part_rank(s.part))].heading;
        out += "<section id=\"" + game.id + "--" + s.part + "\">\n<h2>" + std::string(heading) + "</h2>\n";
        // The stored text still has the white space around it from the source file, so it is
        // trimmed here.
        out += std::string(trim(s.html)) + "\n</section>\n";
    }
    out += "</div>\n</div>\n<nav class=\"pager\">\n";
    out += "<a class=\"prev\" href=\"#" + previous.id + "\"><span>Previous game</span>" +
           escape_text(previous.fragment.title) + "</a>\n";
    out += "<a class=\"next\" href=\"#" + next.id + "\"><span>Next game</span>" + escape_text(next.fragment.title) +
           "</a>\n";
    out += "</nav>\n</article>\n";
    return out;
}

// data-name holds the title in lower case, next to the visible title in its own spelling.
std::string render_game_list(const std::vector<Game>& games) {
    std::string out;
    for (const Game& game : games) {
        out += "<li data-name=\"" + escape_text(lower(game.fragment.title)) + "\"><a href=\"#" + game.id +
               "\"><strong>" + escape_text(game.fragment.title) + "</strong><span>" +
               escape_text(game.fragment.goal) + "</span></a></li>\n";
    }
    return out;
}

// Replaces the one occurrence of `marker` in `text`; false when there is not
// exactly one.
bool fill(std::string& text, std::string_view marker, const std::string& content) {
    size_t at = text.find(marker);
    // A second hit is refused as well as none, so text is left unchanged whenever this returns
    // false.
    if (at == std::string::npos || text.find(marker, at + 1) != std::string::npos) return false;
    text.replace(at, marker.size(), content);
    return true;
}

// Every value of attribute `name` in the document, in order.
std::vector<std::string> attribute_values(std::string_view html, std::string_view name) {
    std::vector<std::string> values;
    // The leading space keeps id=" from matching inside data-id=". Attributes are found only in
    // this form: one space before the name, no space around =, double quotes.
    std::string needle = " " + std::string(name) + "=\"";
    size_t pos = 0;
    while ((pos = html.find(needle, pos)) != std::string_view::npos) {
        size_t start = pos + needle.size();
        size_t end = html.find('"', start);
        if (end == std::string_view::npos) break;
        values.emplace_back(html.substr(start, end - start));
        // Goes on from the closing quote, so the space in front of the next attribute can still
        // match.
        pos = end;
    }
    return values;
}

}  // namespace

// Makes a title from a script name: "aces-up" becomes "Aces Up". Separators in a row count as one,
// and letters after the first of a word keep their case.
std::string title_from_id(std::string_view id) {
    std::string title;
    bool in_word = false;
    for (char c : id) {
        if (c == '-' || c == '_' || c == '<' || c == '>' || c == '|' || is_space(c)) {
            in_word = false;
        } else if (in_word) {
            title += c;
        } else {
            // The space is added when a new word begins, so separators at either end leave none
            // behind.
            if (!title.empty()) title += ' ';
            title += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            in_word = true;
        }
    }
    return title;
}

// An empty result means the word is unknown; parse_fragment uses that as its test.
std::string deck_tag(std::string_view deck) {
    for (const DeckName& d : deck_names)
        if (d.word == deck) return std::string(d.tag);
    return {};
}

// Reads three header lines in fixed order, then sections with nothing but white space and comments
// between them. On failure it returns false with error set, and fragment may be partly filled.
// Questionable markup only adds to warnings.
bool parse_fragment(std::string_view file_name, std::string_view text, Fragment& fragment, std::string& error,
                    std::vector<std::string>& warnings) {
    const std::string file(file_name);
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    size_t pos = 0;
    if (!header_line(text, pos, "title", fragment.title))
        return fail("the first line must be the header <!-- title: ... -->");
    if (!header_line(text, pos, "deck", fragment.deck))
        return fail("the second line must be the header <!-- deck: ... -->");
    if (deck_tag(fragment.deck).empty())
        return fail("unknown deck \"" + fragment.deck + "\" (standard, double, triple or standard-jokers)");
    if (!header_line(text, pos, "goal", fragment.goal))
        return fail("the third line must be the header <!-- goal: ... -->");

    fragment.sections.clear();
    while (true) {
        while (pos < text.size() && is_space(text[pos])) ++pos;
        if (pos >= text.size()) break;
        if (text.substr(pos, 4) == "<!--") {
            size_t end = text.find("-->", pos + 4);
            if (end == std::string_view::npos) return fail("a comment is not closed");
            pos = end + 3;
            continue;
        }
        size_t line = size_t(std::count(text.begin(), text.begin() + long(pos), '\n')) + 1;
        std::string at_line = " (line " + std::to_string(line) + ")";
        if (text.substr(pos, 8) != "<section")
            return fail("text outside a section" + at_line + ": every part goes inside <section data-part=\"...\">");
        size_t tag_end = text.find('>', pos);
        if (tag_end == std::string_view::npos) return fail("a <section> tag is not closed" + at_line);
        std::string part;
        if (!attribute(text.substr(pos, tag_end - pos + 1), "data-part", part))
            return fail("a section without data-part" + at_line);
        if (part_rank(part) < 0)
            return fail("unknown part \"" + part + "\"" + at_line +
                        " (setup, goal, rules, options, scoring or strategy)");
        // A part may come once, because its name becomes part of an id in the page.
        for (const Section& s : fragment.sections)
            if (s.part == part) return fail("the part \"" + part + "\" comes twice" + at_line);
        size_t close = text.find("</section>", tag_end);
        size_t nested = text.find("<section", tag_end);
        // find returns the largest size_t when nothing is found, so nested < close holds only for
        // a real <section ahead of the closing tag. That means this section was left open before
        // the next one began.
        if (close == std::string_view::npos || nested < close)
            return fail("the section \"" + part + "\"" + at_line + " is not closed with </section>");
        std::string_view inside = text.substr(tag_end + 1, close - tag_end - 1);
        // Checked on trimmed text, but the text is stored as written.
        if (trim(inside).empty()) return fail("the section \"" + part + "\"" + at_line + " is empty");
        fragment.sections.push_back({part, std::string(inside)});
        pos = close + std::string_view("</section>").size();
    }
    // Optional parts may be absent; the first required one that is absent ends the parse.
    for (const PartName& p : part_names) {
        bool present = std::any_of(fragment.sections.begin(), fragment.sections.end(),
                                   [&](const Section& s) { return s.part == p.part; });
        if (p.required && !present) return fail("the part \"" + std::string(p.part) + "\" is missing");
    }
    // Authors may write the parts in any order; render_game relies on this sort for the contents
    // list and the page.
    std::stable_sort(fragment.sections.begin(), fragment.sections.end(),
                     [](const Section& a, const Section& b) { return part_rank(a.part) < part_rank(b.part); });
    // Runs after the sort, so warnings follow the order of the page.
    for (const Section& s : fragment.sections) check_markup(file_name, s.part, s.html, warnings);
    return true;
}

// The order of steps matters: texts are loaded and checked first, games are sorted before
// rendering because each page names its neighbours, and links are checked last.
Result build(const fs::path& help_dir, const fs::path& scripts_dir) {
    Result result;
    // Clears the document, so a failed result cannot be used as a page, but keeps the warnings and
    // games gathered so far.
    auto fail = [&](const std::string& what) {
        result.error = what;
        result.document.clear();
        return result;
    };
    // Every text that goes into the document, with the file it came from.
    std::vector<std::pair<std::string, std::string>> sources;
    auto load = [&](const fs::path& path, std::string& text) {
        if (!read_file(path, text)) return false;
        // Keeps a copy, since the text itself is later moved or filled in. The checks near the end
        // use it to name the file at fault.
        sources.emplace_back(path.string(), text);
        return true;
    };

    std::string frame, style, script;
    if (!load(help_dir / "frame.html", frame)) return fail((help_dir / "frame.html").string() + ": cannot be read");
    if (!load(help_dir / "style.css", style)) return fail((help_dir / "style.css").string() + ": cannot be read");
    if (!load(help_dir / "page.js", script)) return fail((help_dir / "page.js").string() + ": cannot be read");
    // A browser ends the style element at the first closing tag, even inside a CSS string or
    // comment. Lowering the text also catches "</STYLE". The script below has the same limit.
    if (lower(style).find("</style") != std::string::npos)
        return fail((help_dir / "style.css").string() + ": must not contain </style");
    if (lower(script).find("</script") != std::string::npos)
        return fail((help_dir / "page.js").string() + ": must not contain </script");

    // The order is relied on further down, where the pages are picked by index from 0 to 4.
    const std::array<std::string_view, 5> own_pages{"index", "keyboard", "glossary", "credits", "license"};
    std::vector<std::string> pages;
    for (std::string_view name : own_pages) {
        fs::path path = help_dir / "pages" / (std::string(name) + ".html");
        std::string text;
        if (!load(path, text)) return fail(path.string() + ": cannot be read");
        if (text.find("id=\"" + std::string(name) + "\"") == std::string::npos ||
            text.find("class=\"page") == std::string::npos)
            return fail(path.string() + ": must be one element of class \"page\" with the id \"" + std::string(name) +
                        "\"");
        pages.push_back(std::move(text));
    }

    // The games: one per script, in the script's file name order first.
    std::vector<std::string> ids;
    std::error_code ec;
    // If the directory cannot be opened, ec is set and the loop has nothing to visit; the test
    // after the loop turns that into an error.
    for (const fs::directory_entry& entry : fs::directory_iterator(scripts_dir, ec)) {
        const fs::path& p = entry.path();
        // These two scripts do not stand for games, so they get no page.
        bool library = p.filename() == "api.scm" || p.filename() == "search.scm";
        if (p.extension() == ".scm" && !library) ids.push_back(p.stem().string());
    }
    if (ec) return fail(scripts_dir.string() + ": " + ec.message());
    // Directories are listed in no particular order. Sorting makes the output repeatable and is
    // also what binary_search needs below.
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) {
        Game game;
        game.id = id;
        fs::path path = help_dir / "games" / (id + ".html");
        std::string text;
        if (load(path, text)) {
            if (!parse_fragment(path.string(), text, game.fragment, result.error, result.warnings))
                return fail(result.error);
            // The title from the text is still the one shown; the difference is only reported.
            if (game.fragment.title != title_from_id(id))
                result.warnings.push_back(path.string() + ": the title \"" + game.fragment.title +
                                          "\" is not the game's title \"" + title_from_id(id) + "\"");
        } else {
            game.stand_in = true;
            game.fragment.title = title_from_id(id);
            game.fragment.deck = "standard";
            game.fragment.goal = stand_in_text;
            // Skips parse_fragment and so its required parts. "rules" has to be a name from
            // part_names, as render_game looks it up there.
            game.fragment.sections.push_back({"rules", "<p>" + std::string(stand_in_text) + "</p>"});
            result.warnings.push_back(path.string() + ": missing; the page says only that its rules are being written");
        }
        result.games.push_back(std::move(game));
    }
    // Looks the other way round, for texts whose game has no script. If the directory cannot be
    // opened the loop is empty and the build goes on.
    for (const fs::directory_entry& entry : fs::directory_iterator(help_dir / "games", ec)) {
        const fs::path& p = entry.path();
        if (p.extension() == ".html" && !std::binary_search(ids.begin(), ids.end(), p.stem().string()))
            result.warnings.push_back(p.string() + ": there is no game script " + p.stem().string() + ".scm");
    }
    // The game chooser's order: by lower-case title, ties in file name order.
    std::stable_sort(result.games.begin(), result.games.end(), [](const Game& a, const Game& b) {
        return lower(a.fragment.title) < lower(b.fragment.title);
    });

    // Only the frame may hold the placeholder, so that replacing it later cannot touch other text.
    for (const auto& [name, text] : sources)
        if (text.find(start_placeholder) != std::string::npos && name != (help_dir / "frame.html").string())
            return fail(name + ": must not contain " + std::string(start_placeholder));
    // The first test proves there is at least one, and equal first and last positions prove there
    // is no second.
    if (frame.find(std::string("data-start=\"") + std::string(start_placeholder) + "\"") == std::string::npos ||
        frame.find(start_placeholder) != frame.rfind(start_placeholder))
        return fail((help_dir / "frame.html").string() + ": needs " + std::string(start_placeholder) +
                    " exactly once, as the body's data-start");

    // Done before the body is joined, so the marker is looked for in the index page alone.
    if (!fill(pages[0], "{{games}}", render_game_list(result.games)))
        return fail((help_dir / "pages" / "index.html").string() + ": needs the marker {{games}} exactly once");
    std::string body = pages[0] + pages[1];
    const size_t n = result.games.size();
    // The neighbours wrap round: with three games, the first has the third before it and the last
    // leads to the first. Adding n before subtracting 1 keeps the unsigned value from wrapping,
    // and with no games the loop does not run, so nothing is divided by zero.
    for (size_t i = 0; i < n; ++i)
        body += render_game(result.games[i], result.games[(i + n - 1) % n], result.games[(i + 1) % n]);
    // The games sit between the keyboard page and the glossary, credits and license.
    body += pages[2] + pages[3] + pages[4];

    std::string document = frame;
    // Text filled in first is searched again for the later markers. A style sheet containing
    // {{script}} would make two of them and fail the build.
    if (!fill(document, "{{style}}", style) || !fill(document, "{{script}}", script) ||
        !fill(document, "{{pages}}", body))
        return fail((help_dir / "frame.html").string() +
                    ": needs each of the markers {{style}}, {{script}} and {{pages}} exactly once");

    // Links: only to ids inside the document.
    std::vector<std::string> id_list = attribute_values(document, "id");
    // The set answers the link lookups and, by being smaller than the list, shows that some id is
    // repeated.
    std::set<std::string> known(id_list.begin(), id_list.end());
    if (known.size() != id_list.size()) {
        std::set<std::string> seen;
        for (const std::string& id : id_list)
            if (!seen.insert(id).second) result.warnings.push_back("the id \"" + id + "\" is used twice");
    }
    // Goes through the source texts instead of the document, so a warning can name the file. Links
    // written by render_game and render_game_list are not looked at here.
    for (const auto& [name, text] : sources) {
        for (const std::string& href : attribute_values(text, "href")) {
            if (href.empty() || href[0] != '#')
                result.warnings.push_back(name + ": the link \"" + href + "\" leaves the document");
            else if (!known.count(href.substr(1)))
                result.warnings.push_back(name + ": the link \"" + href + "\" leads nowhere");
        }
    }
    result.document = std::move(document);
    return result;
}

}  // namespace helpdoc
