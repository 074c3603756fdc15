#pragma once
// The settings file: every choice the player makes that outlives a run, kept
// as "key=value" lines in $XDG_CONFIG_HOME/vornelle-solitaire/settings.ini
// (~/.config by default). The whole map is written back after every change.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct Settings {
    // Keys in byte order (std::string compares its bytes as unsigned char).
    std::map<std::string, std::string, std::less<>> values;
    // The file on disk could be neither read nor moved aside: saving over it
    // would destroy whatever the player had, so this map is never saved.
    bool keep_file = false;

    // Reads the settings file; a missing file or no location gives an empty
    // map. A file that exists but cannot be read or is not UTF-8 is renamed
    // to "settings.ini.bad" so the next save does not destroy it.
    static Settings load();
    static Settings load_from(const std::filesystem::path& file);

    // Writes the whole map through a temporary file and a rename, so the
    // file is either the old one or the new one. Errors are ignored.
    void save() const;
    void save_to(const std::filesystem::path& file) const;

    void set_string(std::string_view key, std::string_view value);
    void set_bool(std::string_view key, bool flag);

    // The stored value, or nothing when the key is absent.
    const std::string* find(std::string_view key) const;
    // A switch is on exactly when it holds "true"; `absent` when missing.
    bool is_true(std::string_view key, bool absent) const;
};

namespace settings {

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

bool is_valid_utf8(std::string_view text);
// Removes Unicode white space at both ends; `text` must be valid UTF-8.
std::string_view trim(std::string_view text);

}  // namespace settings
