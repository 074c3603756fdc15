// The help builder on a small fixture folder (tests/help/fixture): the
// document it assembles, the stand-in page of a game without a fragment, and
// the errors and warnings that name the file at fault.
#include "help_builder.h"
#include "help_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The path hangs on the VORNELLE_SOURCE_DIR macro, not on the working directory. The tests only
// read from this folder; those that need a spoiled file work in the copy BuilderCopy makes.
const fs::path fixture = fs::path(VORNELLE_SOURCE_DIR) / "tests" / "help" / "fixture";

// The scripts folder is taken from under the same root, so a copied fixture is complete in itself:
// passing BuilderCopy's root builds the spoiled copy, and no argument builds the shared fixture.
helpdoc::Result build_fixture(const fs::path& root = fixture) {
    return helpdoc::build(root, root / "scripts");
}

// Both pieces must stand in the same line, in either order, so a warning that names the file and
// another that names the fault do not add up to a match. An empty b is found in any line, which
// leaves a alone to decide.
bool any_contains(const std::vector<std::string>& lines, std::string_view a, std::string_view b = {}) {
    for (const std::string& line : lines)
        if (line.find(a) != std::string::npos && line.find(b) != std::string::npos) return true;
    return false;
}

// A copy of the fixture to spoil one file of.
class BuilderCopy : public ::testing::Test {
protected:
    // Each test gets its own copy, so what one spoils cannot reach the next or the source tree.
    // Without the recursive option only the files directly in the fixture folder would be copied,
    // not those in games, pages and scripts.
    void SetUp() override {
        root = help_test::make_temp_dir("vornelle-help-fixture");
        fs::copy(fixture, root, fs::copy_options::recursive);
    }
    // Runs after a failed ASSERT in the test body too, so the copy does not stay behind.
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST(HelpBuilder, GamesFollowTheTitleOrderAndWrapInThePager) {
    helpdoc::Result r = build_fixture();
    // The document of a failed build is empty, so the test stops here with the builder's own
    // message instead of going on to a row of misleading failures.
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<help_test::PageElement> pages = help_test::page_elements(r.document);
    std::vector<std::string> ids;
    for (const auto& p : pages) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"index", "keyboard", "aardvark_zulu", "alpha", "beta-gamma", "glossary",
                                             "credits", "license"}));
    // Index and keyboard come first, so the games start at position 2. The underscore of
    // aardvark_zulu and the hyphen of beta-gamma both show as a space in the title.
    EXPECT_EQ(pages[2].title, "Aardvark Zulu");
    EXPECT_EQ(pages[4].title, "Beta Gamma");

    std::string first = help_test::page_text(r.document, "aardvark_zulu");
    std::string last = help_test::page_text(r.document, "beta-gamma");
    // The pair is the previous link, then the next. With three games the one before the first is
    // the last, and the one after the last is the first; alpha is the neighbour in between for
    // both.
    EXPECT_EQ(help_test::pager_links(first), (std::pair<std::string, std::string>{"#beta-gamma", "#alpha"}));
    EXPECT_EQ(help_test::pager_links(last), (std::pair<std::string, std::string>{"#alpha", "#aardvark_zulu"}));
}

TEST(HelpBuilder, SectionsGetIdsHeadingsAndTheCanonicalOrder) {
    helpdoc::Result r = build_fixture();
    ASSERT_TRUE(r.ok()) << r.error;
    std::string page = help_test::page_text(r.document, "beta-gamma");
    // The positions are collected in the canonical order of the parts, so the list is sorted just
    // when the page has them in that order.
    std::vector<size_t> order;
    for (const char* part : {"setup", "goal", "rules", "scoring", "strategy"}) {
        std::string id = std::string("id=\"beta-gamma--") + part + "\"";
        size_t at = page.find(id);
        // A part that is not found would put npos, the largest size_t, into the list; stopping
        // here keeps the order check to real positions.
        ASSERT_NE(at, std::string::npos) << part;
        order.push_back(at);
        // The table of contents links to it.
        EXPECT_NE(page.find(std::string("href=\"#beta-gamma--") + part + "\""), std::string::npos) << part;
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // Matches the line break between the section's start tag and its heading as well, so a change
    // in the builder's whitespace shows up here.
    EXPECT_NE(page.find("id=\"beta-gamma--scoring\">\n<h2>Scoring</h2>"), std::string::npos);
    // Searched without id= or href= in front, so neither a section nor a contents link may exist
    // for a part the fragment leaves out. The alpha page has options and shows the opposite case
    // below.
    EXPECT_EQ(page.find("beta-gamma--options"), std::string::npos);
    EXPECT_NE(page.find("<h2>Strategy</h2>"), std::string::npos);
    EXPECT_NE(page.find("Double deck"), std::string::npos);
    EXPECT_NE(help_test::page_text(r.document, "alpha").find("Standard deck"), std::string::npos);
    EXPECT_NE(help_test::page_text(r.document, "alpha").find("id=\"alpha--options\""), std::string::npos);
    EXPECT_NE(page.find("href=\"#glossary\""), std::string::npos);
}

TEST(HelpBuilder, TheGoalLineIsPlainTextWithEntitiesKept) {
    helpdoc::Result r = build_fixture();
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.document.find("Build up &amp; down, 5 &lt; 6."), std::string::npos);
    // This sequence would appear if a goal that already holds &amp; were escaped a second time.
    EXPECT_EQ(r.document.find("&amp;amp;"), std::string::npos);
}

TEST(HelpBuilder, TheIndexListsEveryGame) {
    helpdoc::Result r = build_fixture();
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<help_test::ListItem> items = help_test::game_list(r.document);
    // An ASSERT, because the lines below index up to items[2].
    ASSERT_EQ(items.size(), 3u);
    // The name of an entry is in lower case, unlike the page title, and the separator of the id
    // has become a space; the link keeps the id as it is, underscore included.
    EXPECT_EQ(items[0].name, "aardvark zulu");
    EXPECT_EQ(items[0].href, "#aardvark_zulu");
    EXPECT_EQ(items[2].name, "beta gamma");
    EXPECT_EQ(items[2].href, "#beta-gamma");
    EXPECT_NE(items[1].text.find("Clear the table."), std::string::npos);
}

TEST(HelpBuilder, AGameWithoutAFragmentGetsAStandInPageAndAWarning) {
    helpdoc::Result r = build_fixture();
    ASSERT_TRUE(r.ok()) << r.error;
    std::string page = help_test::page_text(r.document, "aardvark_zulu");
    EXPECT_NE(page.find("Rules for this game are being written."), std::string::npos);
    // With no fragment to give a title, the heading is the one made from the id.
    EXPECT_NE(page.find("<h1>Aardvark Zulu</h1>"), std::string::npos);
    // Exactly one warning also means that the other fixture files give none, so a new doubtful
    // spot in the fixture breaks this test.
    ASSERT_EQ(r.warnings.size(), 1u) << r.warnings.front();
    EXPECT_NE(r.warnings[0].find("aardvark_zulu.html"), std::string::npos);
    // The games stand in the same order as their pages: 0 is aardvark_zulu, which has no fragment,
    // and 1 is alpha, which has one.
    EXPECT_TRUE(r.games[0].stand_in);
    EXPECT_FALSE(r.games[1].stand_in);
}

TEST(HelpBuilder, ThePlaceholderStaysOnceInTheBody) {
    helpdoc::Result r = build_fixture();
    ASSERT_TRUE(r.ok()) << r.error;
    // The builder leaves the placeholder in its output; help::open later puts the id of the wanted
    // page in its place. Together the two checks say that its one occurrence is the attribute of
    // the body tag.
    EXPECT_EQ(help_test::count(r.document, "@START@"), 1u);
    EXPECT_NE(r.document.find("<body data-start=\"@START@\">"), std::string::npos);
    // A piece of the fixture's style and one of its script, found as plain text in the document:
    // both are written into it, not linked.
    EXPECT_NE(r.document.find("body { color: black; }"), std::string::npos);
    EXPECT_NE(r.document.find("document.title = \"x\";"), std::string::npos);
}

TEST(HelpBuilder, TitlesFromIds) {
    // Hyphens and underscores both part words, and each word gets a capital. Separators at the
    // front are dropped and a run of them counts as one, so "--a--b" gives "A B"; a word that
    // starts with a digit stays as it is.
    EXPECT_EQ(helpdoc::title_from_id("thumb-and-pouch"), "Thumb And Pouch");
    EXPECT_EQ(helpdoc::title_from_id("freecell"), "Freecell");
    EXPECT_EQ(helpdoc::title_from_id("aunt_mary"), "Aunt Mary");
    EXPECT_EQ(helpdoc::title_from_id("--a--b"), "A B");
    EXPECT_EQ(helpdoc::title_from_id("3-shuffles"), "3 Shuffles");
}

// Broken fragments stop the build with the file's name and what is wrong.
TEST(HelpBuilder, MalformedFragmentsAreErrors) {
    const std::string header = "<!-- title: T -->\n<!-- deck: standard -->\n<!-- goal: G. -->\n";
    // The four parts a fragment must have. Options and strategy may be left out, as the last check
    // of this test shows by parsing exactly this header and body.
    const std::string body =
        "<section data-part=\"setup\"><table></table></section>\n<section data-part=\"goal\"><p>g</p></section>\n"
        "<section data-part=\"rules\"><p>r</p></section>\n<section data-part=\"scoring\"><p>s</p></section>\n";
    // The name only labels a failure; expected is a piece of the message, not the whole of it.
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"no header", body, "<!-- title: ... -->"},
        {"header without goal", "<!-- title: T -->\n<!-- deck: standard -->\n" + body, "<!-- goal: ... -->"},
        {"headers swapped", "<!-- deck: standard -->\n<!-- title: T -->\n<!-- goal: G. -->\n" + body, "title"},
        {"empty title", "<!-- title:  -->\n<!-- deck: standard -->\n<!-- goal: G. -->\n" + body, "title"},
        {"unknown deck", "<!-- title: T -->\n<!-- deck: pinochle -->\n<!-- goal: G. -->\n" + body,
         "unknown deck \"pinochle\""},
        {"unknown part", header + body + "<section data-part=\"history\"><p>h</p></section>\n",
         "unknown part \"history\""},
        {"section not closed", header + body + "<section data-part=\"strategy\"><p>h</p>\n", "not closed"},
        {"section closed after the next one opens",
         header + "<section data-part=\"setup\"><table></table>\n" + body, "\"setup\" (line 4) is not closed"},
        {"part twice", header + body + "<section data-part=\"goal\"><p>again</p></section>\n", "comes twice"},
        {"text outside", header + "<p>stray</p>\n" + body, "text outside a section (line 4)"},
        {"section without part", header + "<section><p>x</p></section>\n" + body, "without data-part"},
        {"required part missing",
         header + "<section data-part=\"setup\"><table></table></section>\n"
                  "<section data-part=\"goal\"><p>g</p></section>\n<section data-part=\"scoring\"><p>s</p></section>\n",
         "\"rules\" is missing"},
        {"empty section", header + body + "<section data-part=\"options\">  </section>\n", "is empty"},
        {"comment not closed", header + body + "<!-- trailing", "comment is not closed"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an error or warning left by the one before cannot satisfy the
        // checks.
        helpdoc::Fragment fragment;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(helpdoc::parse_fragment("games/x.html", c.text, fragment, error, warnings)) << c.name;
        // The parser gets the text itself; the name it is given is used here to check that
        // messages begin with the file, then a colon and a space.
        EXPECT_TRUE(error.starts_with("games/x.html: ")) << c.name << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
    // The counterpart to the cases: the same header and body without a fault parse and give no
    // warning, so the failures above come from what each case changed.
    helpdoc::Fragment fragment;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(helpdoc::parse_fragment("games/x.html", header + body, fragment, error, warnings)) << error;
    EXPECT_TRUE(warnings.empty());
}

// Doubtful content is written but reported.
TEST(HelpBuilder, MarkupOutsideTheShortListIsAWarning) {
    const std::string header = "<!-- title: T -->\n<!-- deck: standard -->\n<!-- goal: G. -->\n";
    struct Case {
        const char* rules;
        const char* expected;  // empty: no warning
    };
    // The first three samples use markup that is accepted, including a colspan and a link within
    // the document. The link's target does not matter here: a single fragment is parsed, and
    // whether a page of that name exists is a question for the whole build.
    const std::vector<Case> cases = {
        {"<p>Plain <em>text</em>, <strong>bold</strong>, <kbd>Ctrl</kbd>.</p>", ""},
        {"<table><tr><th colspan=\"2\">a</th></tr></table>", ""},
        {"<p><a href=\"#klondike\">Klondike</a></p>", ""},
        {"<p><img src=\"card.png\"></p>", "<img>"},
        {"<p style=\"color: red\">x</p>", "attribute style"},
        {"<p onclick=\"x()\">x</p>", "attribute onclick"},
        {"<script>alert(1)</script>", "<script>"},
        {"<p>5 < 6</p>", "lone <"},
        {"<p><a name=\"x\">x</a></p>", "link without href"},
    };
    for (const Case& c : cases) {
        // The sample goes into the rules section, with the other required parts around it, so that
        // nothing but the sample can give a warning.
        std::string text = header + "<section data-part=\"setup\"><table></table></section>\n" +
                           "<section data-part=\"goal\"><p>g</p></section>\n<section data-part=\"rules\">" + c.rules +
                           "</section>\n<section data-part=\"scoring\"><p>s</p></section>\n";
        helpdoc::Fragment fragment;
        std::string error;
        std::vector<std::string> warnings;
        // Doubtful markup must not fail the parse, not even a script element; it is only reported.
        ASSERT_TRUE(helpdoc::parse_fragment("g.html", text, fragment, error, warnings)) << c.rules << ": " << error;
        // Looks at the first character because expected is a plain pointer; comparing it with ""
        // would compare addresses. The message below may call front(), since it is evaluated only
        // when the check fails, that is, when there is a warning.
        if (*c.expected == '\0') {
            EXPECT_TRUE(warnings.empty()) << c.rules << ": " << warnings.front();
        } else {
            // One and the same warning has to name the file, the section and the offending piece.
            EXPECT_TRUE(any_contains(warnings, "g.html: section \"rules\"", c.expected)) << c.rules;
        }
    }
}

TEST_F(BuilderCopy, ABrokenFragmentFailsTheBuildNamingTheFile) {
    // Has neither the deck and goal lines nor an end to its section. The test does not care which
    // fault is reported, only that the file is named.
    help_test::write(root / "games" / "alpha.html", "<!-- title: Alpha -->\n<section data-part=\"goal\">");
    helpdoc::Result r = build_fixture(root);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.document.empty());
    // The message carries the path as built from the root that was passed in, not just the name
    // within the games folder.
    EXPECT_NE(r.error.find((root / "games" / "alpha.html").string() + ": "), std::string::npos) << r.error;
}

TEST_F(BuilderCopy, TheProgramExitsWithAnErrorAndWritesNothing) {
    help_test::write(root / "games" / "alpha.html", "<!-- title: Alpha -->\n<!-- deck: standard -->\n");
    fs::path out = root / "out.html";
    // The arguments are the output file, the help folder and the scripts folder, in that order.
    // The quotes keep a path with spaces in one piece, and 2>&1 is needed because popen passes on
    // only standard output, while messages may go to standard error.
    std::string command = std::string(HELP_BUILDER) + " '" + out.string() + "' '" + root.string() + "' '" +
                          (root / "scripts").string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The output is read to its end first; closing the pipe earlier could cut the program off
    // while it still writes. The value is a wait status, which is 0 only for a normal exit with
    // code 0.
    int status = pclose(pipe);
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("help: error: " + (root / "games" / "alpha.html").string()), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(out));

    // Mended, the same command writes the document and prints the warning
    // about the game without a fragment.
    fs::copy_file(fixture / "games" / "alpha.html", root / "games" / "alpha.html",
                  fs::copy_options::overwrite_existing);
    pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // Emptied so that the checks below see only what the second run prints.
    output.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_NE(output.find("help: warning: "), std::string::npos);
    EXPECT_NE(output.find("aardvark_zulu.html"), std::string::npos);
    // The program and the library call must give the same bytes for the same folder.
    EXPECT_EQ(help_test::read(out), build_fixture(root).document);
}

TEST_F(BuilderCopy, ThePlaceholderInAnyOtherFileIsAnError) {
    // Apart from the placeholder this is a well-formed page with the right id, so nothing else in
    // it should be what stops the build.
    help_test::write(root / "pages" / "credits.html",
                     "<article class=\"page\" id=\"credits\" data-title=\"c\">@START@</article>");
    helpdoc::Result r = build_fixture(root);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("credits.html: must not contain @START@"), std::string::npos) << r.error;
}

TEST_F(BuilderCopy, MissingPagesAndMarkersAreErrors) {
    struct Case {
        fs::path file;
        std::string text;  // empty: the file is removed
        const char* expected;
    };
    // Each entry spoils one file. The two frame.html cases differ in what they lack: the first has
    // the placeholder but no {{style}}, the second has all three markers but no placeholder. The
    // script text is refused because the HTML parser ends an inline script at "</script", even
    // inside a string.
    const std::vector<Case> cases = {
        {"pages/glossary.html", "", "glossary.html: cannot be read"},
        {"style.css", "", "style.css: cannot be read"},
        {"pages/index.html", "<article class=\"page\" id=\"index\"></article>", "{{games}}"},
        {"pages/keyboard.html", "<div id=\"keys\"></div>", "keyboard.html: must be one element"},
        {"frame.html", "<body data-start=\"@START@\">{{pages}}{{script}}</body>", "{{style}}"},
        {"frame.html", "<body>{{style}}{{pages}}{{script}}</body>", "@START@ exactly once"},
        {"page.js", "x = '</script>';", "page.js: must not contain </script"},
    };
    for (const Case& c : cases) {
        // Starts every case from a whole copy; otherwise the file spoiled by the case before would
        // still be there and could be the one reported.
        fs::remove_all(root);
        fs::copy(fixture, root, fs::copy_options::recursive);
        // An empty text stands for a removed file, so this table cannot describe a file that
        // exists but is empty.
        if (c.text.empty())
            fs::remove(root / c.file);
        else
            help_test::write(root / c.file, c.text);
        helpdoc::Result r = build_fixture(root);
        EXPECT_FALSE(r.ok()) << c.file;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.file << ": " << r.error;
    }
}

TEST_F(BuilderCopy, LinksTitlesAndStrayFragmentsAreWarnings) {
    std::string alpha = help_test::read(root / "games" / "alpha.html");
    // 21 is the length of the searched title line, and 16 below that of the paragraph. Both must
    // be in the fixture word for word: if find gives npos, replace throws std::out_of_range, so an
    // edit to the fixture's alpha.html may need one here.
    alpha.replace(alpha.find("<!-- title: Alpha -->"), 21, "<!-- title: The Alpha -->");
    alpha.replace(alpha.find("<p>Clear it.</p>"), 16,
                  "<p><a href=\"#nowhere\">x</a> <a href=\"https://example.org/\">y</a></p>");
    help_test::write(root / "games" / "alpha.html", alpha);
    // A good fragment under a name that has no script, so the missing game is its only fault.
    help_test::write(root / "games" / "orphan.html", help_test::read(fixture / "games" / "alpha.html"));
    helpdoc::Result r = build_fixture(root);
    ASSERT_TRUE(r.ok()) << r.error;
    // The first link is inside the document but has no target; the second goes outside. Both are
    // reported against the fragment, and the build still succeeds.
    EXPECT_TRUE(any_contains(r.warnings, "alpha.html", "\"#nowhere\" leads nowhere"));
    EXPECT_TRUE(any_contains(r.warnings, "alpha.html", "\"https://example.org/\" leaves the document"));
    EXPECT_TRUE(any_contains(r.warnings, "alpha.html", "the title \"The Alpha\" is not the game's title \"Alpha\""));
    EXPECT_TRUE(any_contains(r.warnings, "orphan.html", "no game script orphan.scm"));
    // The page is written all the same, under the title of its fragment.
    EXPECT_NE(help_test::page_text(r.document, "alpha").find("<h1>The Alpha</h1>"), std::string::npos);
}
