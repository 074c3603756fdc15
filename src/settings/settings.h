#pragma once
// The settings file: every choice the player makes that outlives a run, kept
// as "key=value" lines in $XDG_CONFIG_HOME/vornelle-solitaire/settings.ini
// (~/.config by default). The whole map is written back after every change.
//
// Several instances of the program may run at once on one file. A save
// therefore starts from the file as it is at that moment and applies this
// instance's unsaved changes to it: a key only another instance changed keeps
// that change, and a change that adds to a value (a game counted in the
// statistics) adds to whatever the file holds then. A lock on the folder
// keeps two saves from reading the same file at once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Settings {
    // One change to a value: from the value it finds (null when the key is
    // absent) to the value to store.
    using Change = std::function<std::string(const std::string* stored)>;

    // Keys in byte order (std::string compares its bytes as unsigned char).
    std::map<std::string, std::string, std::less<>> values;
    // The file on disk could be neither read nor moved aside: saving over it
    // would destroy whatever the player had, so this map is never saved.
    bool keep_file = false;
    // The last save failed and standard error has said so: a run of failed
    // saves (a full disk, a read-only folder) is reported once, not at
    // every change.
    bool save_failed = false;
    // The changes made since the last save that reached the file, in order,
    // by key. A save applies them to the file's values; they go once one
    // succeeds, and keep until then.
    std::map<std::string, std::vector<Change>, std::less<>> unsaved;

    // Reads the settings file; a missing file or no location gives an empty
    // map. A file that exists but cannot be read or fails
    // settings::is_readable is renamed to the first free
    // settings::kept_copy_name so the next save does not destroy it. When it
    // cannot be moved either, keep_file is set and standard error says that
    // nothing will be saved.
    static Settings load();
    static Settings load_from(const std::filesystem::path& file);

    // Reads the file again, applies the unsaved changes to its values and
    // writes the result through a temporary file and a rename, so the file
    // is either the old one or the new one; the map then holds what was
    // written. Where the file is missing, or unreadable and moved aside as
    // at loading, the whole map is written. A failure keeps the old file,
    // leaves the map as it is and is said once on standard error; so does
    // text that settings::is_readable would turn down.
    void save();
    void save_to(const std::filesystem::path& file);

    // Applies `change` to the value in the map now and to the file's value
    // at the next save.
    void apply(std::string_view key, Change change);
    void set_string(std::string_view key, std::string_view value);
    void set_bool(std::string_view key, bool flag);

    // The stored value, or nothing when the key is absent.
    const std::string* find(std::string_view key) const;
    // A switch is on exactly when it holds "true"; `absent` when missing.
    bool is_true(std::string_view key, bool absent) const;
};

namespace settings {

// A settings file is a few kilobytes; anything above this is not one and is
// kept aside unread, so a huge file neither stalls nor aborts the start.
inline constexpr std::uintmax_t max_file_size = 4 << 20;

// Names for a file that is kept aside: "settings.ini.bad" for n = 1, then
// "settings.ini.bad.2" and so on up to kept_copy_limit. An existing kept copy
// is never replaced; when all names are taken the file stays where it is.
inline constexpr int kept_copy_limit = 100;
std::filesystem::path kept_copy_name(const std::filesystem::path& file, int n);

// The folder for the settings file and the input log, from the environment.
// Nothing when HOME is unset or empty: then no file is read or written.
std::optional<std::filesystem::path> config_dir();
// The same rule on given values (null = unset), so it can be tested.
std::optional<std::filesystem::path> config_dir_for(const char* xdg_config_home, const char* home);
// config_dir()/"settings.ini".
std::optional<std::filesystem::path> config_path();

// The text form: parsing never fails, serialising writes every entry in key order.
Settings parse(std::string_view text);
std::string serialise(const Settings& settings);

// Whether a start reads this text: at most max_file_size bytes of UTF-8.
// Saving writes nothing else, so a save never costs the next start its
// settings.
bool is_readable(std::string_view text);
bool is_valid_utf8(std::string_view text);
// Removes Unicode white space at both ends; `text` must be valid UTF-8.
std::string_view trim(std::string_view text);

}  // namespace settings
