#pragma once
// Builds the help document: one HTML file holding every page of the help.
//
// Inputs, all under one help folder:
//   frame.html       the document around the pages, with the markers
//                    {{style}}, {{pages}} and {{script}}
//   style.css        the style sheet, put inline
//   page.js          the page script, put inline
//   pages/<id>.html  index, keyboard, glossary, credits and license, each one
//                    page element; index.html holds the marker {{games}}
//                    where the list of games goes
//   games/<id>.html  one fragment per game (format below)
// and the folder of game scripts: every <id>.scm there but the
// library scripts api.scm and search.scm is a game.
//
// A game fragment starts with three header lines, then its sections:
//   <!-- title: Thumb And Pouch -->
//   <!-- deck: standard -->         standard | double | triple | standard-jokers
//   <!-- goal: Build the four suits up from Ace to King. -->
//   <section data-part="setup"> ... </section>
//   ... goal, rules, [options], scoring, [strategy]
//
// A broken frame, page or fragment is an error that stops the build; content
// that is merely doubtful (a game without a fragment, a tag outside the short
// list the pages use, a link to nowhere) is a warning, and the page is still
// written.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace helpdoc {

struct Section {
    std::string part;  // "setup", "goal", ...
    std::string html;  // the section's content as written
};

struct Fragment {
    std::string title;
    std::string deck;  // one of the deck words
    std::string goal;  // plain text
    std::vector<Section> sections;  // in the order of the parts above
};

struct Game {
    std::string id;
    Fragment fragment;
    bool stand_in = false;  // no fragment yet: a short page made from the id
};

struct Result {
    std::string document;               // empty when `error` is set
    std::string error;                  // one line naming the file at fault
    std::vector<std::string> warnings;  // one line each, naming the file
    std::vector<Game> games;            // in the document's order
    bool ok() const { return error.empty(); }
};

// The game's title made from its id: words split at '-', '_' and spaces,
// each starting with a capital letter ("thumb-and-pouch" -> "Thumb And Pouch").
std::string title_from_id(std::string_view id);

// Parses one fragment. On failure returns false with `error` set to
// "<file_name>: <what is wrong>"; doubtful markup adds to `warnings`.
bool parse_fragment(std::string_view file_name, std::string_view text, Fragment& fragment, std::string& error,
                    std::vector<std::string>& warnings);

// The tag naming a deck word ("Standard deck", ...); empty for an unknown word.
std::string deck_tag(std::string_view deck);

// Reads everything and builds the document.
Result build(const std::filesystem::path& help_dir, const std::filesystem::path& scripts_dir);

}  // namespace helpdoc
