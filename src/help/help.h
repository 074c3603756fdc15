#pragma once
// The help: one HTML document compiled into the program, with a page per
// game and a few of its own, and opening one of its pages in the web browser.
//
// help::open writes the whole document to the cache folder as "<page>.html",
// with the page's id as the page to show first, and hands that file to the
// desktop's default application. Without a cache folder of the player's own
// (neither HOME nor XDG_CACHE_HOME set) the pages go to a folder of this
// user's alone in the system's temporary folder, where each page is replaced
// at its next opening as in the cache folder. Plain C++ and POSIX, no Qt.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace help {

// Hands a file to the desktop's default application and waits for its
// answer: nothing when that worked, else the system's error text.
using Opener = std::function<std::optional<std::string>(const std::string& path)>;

// Runs "xdg-open" ("open" on macOS) with the path as its only argument, no
// shell in between. One that has not finished after two seconds has started
// a browser that stays in the foreground: that counts as success.
std::optional<std::string> open_with_default_app(const std::string& path);

// The embedded document; "@START@" stands once for the page to show first.
std::string_view document();

// The folder the pages are written to. On Linux: $XDG_CACHE_HOME (when set
// and absolute) or $HOME/.cache, then "vornelle-solitaire/help". Nothing
// with neither variable set: then private_temporary_folder() serves.
std::optional<std::filesystem::path> cache_folder_for(const char* xdg_cache_home, const char* home);
std::optional<std::filesystem::path> cache_folder();

// "vornelle-solitaire-help-<uid>" in the temporary folder ($TMPDIR or /tmp).
// It is made with no access for others, and one found there is used only
// when it is a real folder of this user that others cannot enter.
std::filesystem::path private_temporary_folder();

// Writes the page's file and opens it. Nothing on success, else the text the
// player sees: "<folder>: <reason>", "<file>: <reason>", or
// "No web browser could be started.\n\n<reason>".
std::optional<std::string> open(std::string_view page, const Opener& opener = open_with_default_app);

}  // namespace help
