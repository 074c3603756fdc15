// The help document as compiled into the program: its pages and their order,
// the game pages' parts, the list of games, and that it stands on its own.
#include "help.h"
#include "help_builder.h"
#include "help_test_util.h"
#include "rules.h"
#include "theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Changes only the ASCII letters, whatever the locale; other bytes, such as those of a UTF-8
// character, stay as they are. 'K' becomes 'K' - 'A' + 'a', which is 'k'.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The embedded document; read in each test rather than copied into a
// namespace-scope variable, whose initialisation order is not fixed.
std::string_view doc() {
    return help::document();
}

}  // namespace

TEST(HelpDocument, ThePlaceholderIsOnceAndIsTheBodysStartPage) {
    // One occurrence in the whole text, and the body's attribute below is it. help::open puts the
    // page id at that spot, so a second one would be left in the opened page or a stray one filled
    // in the wrong place.
    EXPECT_EQ(help_test::count(doc(), "@START@"), 1u);
    std::vector<help_test::Tag> tags = help_test::start_tags(doc());
    auto body = std::find_if(tags.begin(), tags.end(), [](const help_test::Tag& t) { return t.name == "body"; });
    // Guards the dereference of body on the next line.
    ASSERT_NE(body, tags.end());
    EXPECT_EQ(body->get("data-start"), "@START@");
    EXPECT_EQ(std::count_if(tags.begin(), tags.end(), [](const help_test::Tag& t) { return t.name == "body"; }), 1);
}

TEST(HelpDocument, PagesInOrderWithTheGamesTitles) {
    std::vector<std::string> games = rules::game_files();
    std::vector<std::pair<std::string, std::string>> expected = {{"index", "Contents"}, {"keyboard", "Keyboard"}};
    // The titles come from the program's own display names and the order from game_files, so the
    // help must call and sort the games as the program does.
    for (const std::string& id : games) expected.emplace_back(id, theme::display_name(id));
    expected.insert(expected.end(), {{"glossary", "Glossary"}, {"credits", "Credits"}, {"license", "License"}});

    std::vector<std::pair<std::string, std::string>> pages;
    for (const help_test::PageElement& p : help_test::page_elements(doc())) pages.emplace_back(p.id, p.title);
    EXPECT_EQ(pages, expected);
    // The five are index, keyboard, glossary, credits and license.
    EXPECT_EQ(pages.size(), games.size() + 5);
}

TEST(HelpDocument, EveryGamePageHasItsPartsAndAWrappingPager) {
    std::vector<std::string> games = rules::game_files();
    // With no games the loop would check nothing and the test would pass.
    ASSERT_FALSE(games.empty());
    const size_t n = games.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string& id = games[i];
        std::string page = help_test::page_text(doc(), id);
        ASSERT_FALSE(page.empty()) << id;
        // A game still without its text is reported by EveryGameHasItsOwnPage;
        // its stand-in page has only the pager to check.
        const bool stand_in = page.find("Rules for this game are being written.") != std::string::npos;
        auto [prev, next] = help_test::pager_links(page);
        // Adding n before taking 1 away keeps the unsigned sum from wrapping at i = 0. With n = 3,
        // game 0 has (0 + 2) % 3 = 2, the last, before it, and game 2 has 3 % 3 = 0, the first,
        // after it.
        EXPECT_EQ(prev, "#" + games[(i + n - 1) % n]) << id;
        EXPECT_EQ(next, "#" + games[(i + 1) % n]) << id;
        if (stand_in) continue;
        // Only the parts a fragment must have; options and strategy may be missing from a page.
        for (const char* part : {"setup", "goal", "rules", "scoring"}) {
            std::string section = "id=\"" + id + "--" + part + "\"";
            // The closing quote is part of the searched text, so a longer id that merely begins
            // the same is not counted.
            EXPECT_EQ(help_test::count(page, section), 1u) << id << " " << part;
            // The side column lists it.
            EXPECT_EQ(help_test::count(page, "href=\"#" + id + "--" + part + "\""), 1u) << id << " " << part;
        }
        // The setup is a table starting with the deck.
        size_t setup = page.find("id=\"" + id + "--setup\"");
        // The search starts at the setup section and finds the first table after it, wherever that
        // is. If it lies behind the section's end, or there is none and the result is npos, the
        // comparison with end fails.
        size_t table = page.find("<table>", setup);
        size_t end = page.find("</section>", setup);
        EXPECT_LT(table, end) << id;
        // Without a table the row would not be found either, and substr at npos would throw
        // instead of letting the test go on to the next game.
        if (table < end) {
            // 16 is the length of the text compared, so the first row must open with the Deck
            // heading. The cut before the end of the closing tag does not matter to the check.
            EXPECT_EQ(page.substr(page.find("<tr>", table), 16), "<tr><th>Deck</th") << id;
        }
        EXPECT_NE(page.find("class=\"tag\">"), std::string::npos) << id;
        EXPECT_NE(page.find("href=\"#glossary\""), std::string::npos) << id;
    }
}

TEST(HelpDocument, TheIndexListsEveryGameWithItsName) {
    std::vector<std::string> games = rules::game_files();
    std::vector<help_test::ListItem> items = help_test::game_list(help_test::page_text(doc(), "index"));
    // Must hold before the loop uses one index for both lists.
    ASSERT_EQ(items.size(), games.size());
    for (size_t i = 0; i < games.size(); ++i) {
        // The entry's name is the display name in lower case, while its visible text keeps the
        // capitals, which is why both are checked.
        EXPECT_EQ(items[i].name, lower(theme::display_name(games[i]))) << games[i];
        EXPECT_EQ(items[i].href, "#" + games[i]);
        EXPECT_NE(items[i].text.find(theme::display_name(games[i])), std::string::npos) << games[i];
    }
}

TEST(HelpDocument, TheContentsPageHasItsSectionsAndTheSearchField) {
    std::string index = help_test::page_text(doc(), "index");
    std::set<std::string> ids;
    // Points into tags, so the vector is declared outside the loop and must not be changed while
    // this is in use.
    const help_test::Tag* find = nullptr;
    std::vector<help_test::Tag> tags = help_test::start_tags(index);
    for (const help_test::Tag& tag : tags) {
        ids.insert(tag.get("id"));
        if (tag.get("id") == "find") find = &tag;
    }
    for (const char* id : {"index--playing", "index--statistics", "index--sound", "index--games"})
        EXPECT_TRUE(ids.count(id)) << id;
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->name, "input");
    EXPECT_EQ(find->get("type"), "search");
    // The field and the list are in the games section.
    size_t games = index.find("id=\"index--games\"");
    // These are positions in the page text: the games section has to open before both the field
    // and the list.
    EXPECT_LT(games, index.find("id=\"find\""));
    EXPECT_LT(games, index.find("class=\"games\""));
}

TEST(HelpDocument, TheTopBarLinksTheMainPages) {
    std::vector<help_test::Tag> tags = help_test::start_tags(doc());
    auto bar = std::find_if(tags.begin(), tags.end(), [](const help_test::Tag& t) { return t.has_class("topbar"); });
    ASSERT_NE(bar, tags.end());
    // The positions of a tag are offsets into the text that was scanned, here the whole document,
    // so they can be used to cut the bar out of it.
    size_t end = doc().find("</header>", bar->end);
    EXPECT_NE(doc().substr(bar->end, end - bar->end).find("Vornelle Solitaire Help"), std::string::npos);
    // A set, because order and repetition do not matter here; the bar may also have further links.
    std::set<std::string> links;
    for (const help_test::Tag& tag : help_test::start_tags(doc().substr(bar->at, end - bar->at)))
        if (tag.name == "a") links.insert(tag.get("href"));
    for (const char* href : {"#index", "#index--games", "#keyboard", "#glossary", "#credits"})
        EXPECT_TRUE(links.count(href)) << href;
}

// Nothing outside the document: no pictures, no outside links, no files.
TEST(HelpDocument, StandsOnItsOwn) {
    // The ids are gathered in a first pass over the whole document, since a link may lead to a
    // page that comes later. The set also shows duplicates: insert gives false for an id it
    // already has.
    std::set<std::string> ids;
    std::vector<help_test::Tag> tags = help_test::start_tags(doc());
    for (const help_test::Tag& tag : tags)
        if (!tag.get("id").empty()) {
            EXPECT_TRUE(ids.insert(tag.get("id")).second) << "id twice: " << tag.get("id");
        }
    for (const help_test::Tag& tag : tags) {
        EXPECT_NE(tag.name, "img");
        EXPECT_NE(tag.name, "link");
        EXPECT_NE(tag.name, "iframe");
        EXPECT_FALSE(tag.attributes.count("src")) << tag.name;
        if (tag.attributes.count("href")) {
            const std::string href = tag.get("href");
            // An ASSERT, as substr(1) below throws for an empty href.
            ASSERT_TRUE(href.starts_with("#")) << href;
            EXPECT_TRUE(ids.count(href.substr(1))) << "link to nowhere: " << href;
        }
    }
    // In a style sheet these two are what would load another file. The searches run over the plain
    // text, so even an address that is only mentioned on a page, in the style or in the script
    // fails the test.
    EXPECT_EQ(doc().find("url("), std::string::npos);
    EXPECT_EQ(doc().find("@import"), std::string::npos);
    EXPECT_EQ(doc().find("http://"), std::string::npos);
    EXPECT_EQ(doc().find("https://"), std::string::npos);
    // Style and script are inline.
    EXPECT_EQ(help_test::count(doc(), "<style>"), 1u);
    EXPECT_EQ(help_test::count(doc(), "<script>"), 1u);
}

// The builder's warnings over the real pages, read from the source tree.
namespace {
// Builds from the files as they are when the test runs, while doc() holds what was there when the
// program was built.
helpdoc::Result build_from_sources() {
    const fs::path source(VORNELLE_SOURCE_DIR);
    return helpdoc::build(source / "assets" / "help", source / "assets" / "scripts");
}
}  // namespace

TEST(HelpDocument, TheEmbeddedCopyIsTheBuildersOutput) {
    helpdoc::Result r = build_from_sources();
    ASSERT_TRUE(r.ok()) << r.error;
    // Compares inside EXPECT_TRUE, so a failure prints the two sizes and not both documents in
    // full.
    EXPECT_TRUE(r.document == doc())
        << "the embedded help (" << doc().size() << " bytes) is not what assets/help and assets/scripts give now ("
        << r.document.size() << " bytes): is the build older than the sources?";
}

TEST(HelpDocument, EveryGameHasItsOwnPage) {
    helpdoc::Result r = build_from_sources();
    ASSERT_TRUE(r.ok()) << r.error;
    // The ids are collected first, so one failing run names all the games still to be written.
    std::vector<std::string> missing;
    for (const helpdoc::Game& game : r.games)
        if (game.stand_in) missing.push_back(game.id);
    std::string list;
    for (const std::string& id : missing) list += " " + id;
    EXPECT_TRUE(missing.empty()) << missing.size() << " games without assets/help/games/<id>.html:" << list;
}

TEST(HelpDocument, TheGamePagesHaveNothingToWarnAbout) {
    helpdoc::Result r = build_from_sources();
    ASSERT_TRUE(r.ok()) << r.error;
    // Warnings with ": missing; " are passed over here, because a game without a fragment is the
    // subject of EveryGameHasItsOwnPage. The others are joined into one message, one per line.
    std::string list;
    for (const std::string& w : r.warnings)
        if (w.find(": missing; ") == std::string::npos) list += "\n  " + w;
    EXPECT_TRUE(list.empty()) << list;
}
