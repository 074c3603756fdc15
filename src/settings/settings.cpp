#include "settings.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Decodes the code point at text[pos] and its length in bytes. A byte that
// starts no valid sequence decodes as itself, one byte long, so scanning
// never stops or loops on bad input.
struct CodePoint {
    char32_t value;
    std::size_t length;
};

CodePoint decode_at(std::string_view text, std::size_t pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    std::size_t length;
    char32_t value;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead < 0x80) {
        return {lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return {lead, 0};
    }
    if (pos + length > text.size()) return {lead, 0};
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        unsigned char min = i == 1 ? low : 0x80, max = i == 1 ? high : 0xBF;
        if (next < min || next > max) return {lead, 0};
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length};
}

// Unicode's White_Space property.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Reads a regular file of at most max_file_size bytes whole; false when it
// cannot be read or is larger. The size is checked again while reading,
// since the file may grow or report no size.
bool read_file(const fs::path& file, std::string& text) {
    // Non-blocking, so a FIFO swapped in after the type check cannot stall
    // the open; fstat then turns it down.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              static_cast<std::uintmax_t>(info.st_size) <= settings::max_file_size;
    char buffer[8192];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        ok = text.size() <= settings::max_file_size;
    }
    ::close(fd);
    return ok;
}

// Renames `from` to `to` unless `to` exists; false with errno set otherwise.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the flag: look first. Another program could
    // take the name in between, which is as unlikely as it is harmless here.
    struct stat info;
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the file to the first free kept-copy name. Nothing when it moved,
// else why it stays.
std::optional<std::string> keep_aside(const fs::path& file) {
    for (int n = 1; n <= settings::kept_copy_limit; ++n) {
        if (rename_no_replace(file, settings::kept_copy_name(file, n))) return std::nullopt;
        if (errno != EEXIST && errno != ENOTEMPTY) return std::strerror(errno);
    }
    return settings::kept_copy_name(file, 1).filename().string() + " to " +
           settings::kept_copy_name(file, settings::kept_copy_limit).filename().string() + " all exist";
}

void say_never_saved(const fs::path& file, const std::string& reason) {
    std::fprintf(stderr,
                 "settings: %s cannot be read and cannot be moved aside (%s); nothing is saved until it is moved "
                 "or removed\n",
                 file.c_str(), reason.c_str());
}

void say_save_failed(const fs::path& file, const std::string& reason) {
    std::fprintf(stderr, "settings: could not save %s (%s); the file on disk is unchanged\n", file.c_str(),
                 reason.c_str());
}

// Why is_readable() turns the text down.
std::string unreadable_reason(std::string_view text) {
    if (text.size() > settings::max_file_size)
        return "the file would be " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(settings::max_file_size) + " a start reads";
    return "a key or value is not UTF-8 text";
}

// Writes the text through QSaveFile, checking every step: a short write, a
// failed flush or commit cancels the save so the old file stays whole.
// Nothing on success, else the reason.
std::optional<std::string> write_whole(const fs::path& file, std::string_view text) {
    QSaveFile out(QFile::decodeName(file.c_str()));
    // Unbuffered: write() then reports what really reached the file.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return out.errorString().toStdString();
    errno = 0;
    qint64 written = out.write(text.data(), static_cast<qint64>(text.size()));
    if (written != static_cast<qint64>(text.size()) || !out.flush()) {
        // A short count carries no error of its own; the system's is in errno.
        std::string reason = written < 0 || errno == 0 ? out.errorString().toStdString() : std::strerror(errno);
        out.cancelWriting();
        return reason.empty() ? std::string("short write") : reason;
    }
    if (!out.commit()) return out.errorString().toStdString();
    return std::nullopt;
}

// What a look at the settings file found.
enum class Found { missing, read, unusable };

// Reads and parses the file into `settings` when it is there and readable.
Found read_settings(const fs::path& file, Settings& settings) {
    std::error_code error;
    fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found) return Found::missing;
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    std::string text;
    if (status.type() != fs::file_type::regular || !read_file(file, text) || !settings::is_readable(text))
        return Found::unusable;
    settings = settings::parse(text);
    return Found::read;
}

// Holds the settings folder's lock while a save reads, merges and writes
// the file, so two instances saving at the same moment cannot both start
// from the same file and lose one's change. A lock that another program
// never lets go must not freeze this one: after about a second the save
// goes ahead without it.
struct FolderLock {
    int fd = -1;

    explicit FolderLock(const fs::path& folder) {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        for (int tries = 0; tries < 200; ++tries) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(fd);
        fd = -1;
    }
    ~FolderLock() {
        if (fd >= 0) ::close(fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
};

// The values to write: `found` with every unsaved change applied in order.
void apply_unsaved(Settings& found, const Settings& ours) {
    for (const auto& [key, changes] : ours.unsaved) {
        const std::string* stored = found.find(key);
        std::optional<std::string> value = stored ? std::optional<std::string>(*stored) : std::nullopt;
        for (const Settings::Change& change : changes) value = change(value ? &*value : nullptr);
        if (value) found.values.insert_or_assign(key, std::move(*value));
    }
}

}  // namespace

namespace settings {

fs::path kept_copy_name(const fs::path& file, int n) {
    fs::path name = file;
    name += ".bad";
    if (n > 1) name += "." + std::to_string(n);
    return name;
}

std::optional<fs::path> config_dir_for(const char* xdg_config_home, const char* home) {
    if (home == nullptr || *home == '\0') return std::nullopt;
    // A relative XDG value is invalid by the XDG rules and is ignored.
    bool use_xdg = xdg_config_home != nullptr && fs::path(xdg_config_home).is_absolute();
    fs::path base = use_xdg ? fs::path(xdg_config_home) : fs::path(home) / ".config";
    return base / "vornelle-solitaire";
}

std::optional<fs::path> config_dir() {
    return config_dir_for(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::optional<fs::path> config_path() {
    auto dir = config_dir();
    if (!dir) return std::nullopt;
    return *dir / "settings.ini";
}

bool is_readable(std::string_view text) {
    return text.size() <= max_file_size && is_valid_utf8(text);
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = decode_at(text, pos).length;
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

std::string_view trim(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        CodePoint c = decode_at(text, begin);
        if (c.length == 0 || !is_white_space(c.value)) break;
        begin += c.length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;  // back to the first byte of the last code point
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        CodePoint c = decode_at(text, start);
        if (c.length != end - start || !is_white_space(c.value)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

Settings parse(std::string_view text) {
    // Editors on some systems put a byte order mark in front; it is no part
    // of the first key.
    if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
    Settings settings;
    while (!text.empty()) {
        // A line ends at a line feed, a carriage return and line feed, or a
        // lone carriage return (as old Mac editors write).
        std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        std::size_t ending = end == std::string_view::npos ? 0 : text.substr(end, 2) == "\r\n" ? 2 : 1;
        text.remove_prefix(line.size() + ending);
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        std::string key(trim(line.substr(0, equals)));
        settings.values.insert_or_assign(std::move(key), std::string(trim(line.substr(equals + 1))));
    }
    return settings;
}

std::string serialise(const Settings& settings) {
    std::string text;
    for (const auto& [key, value] : settings.values) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    }
    return text;
}

}  // namespace settings

Settings Settings::load() {
    auto file = settings::config_path();
    return file ? load_from(*file) : Settings{};
}

Settings Settings::load_from(const fs::path& file) {
    Settings loaded;
    Found found = read_settings(file, loaded);
    if (found != Found::unusable) return loaded;
    // The file is there but useless to us. It may still be the player's only
    // copy of their statistics, so it moves aside instead of being replaced.
    Settings empty;
    if (std::optional<std::string> failure = keep_aside(file)) {
        empty.keep_file = true;
        say_never_saved(file, *failure);
    }
    return empty;
}

void Settings::save() {
    if (auto file = settings::config_path())
        save_to(*file);
    else
        unsaved.clear();  // nothing is ever written: the map alone counts
}

void Settings::save_to(const fs::path& file) {
    if (keep_file) {
        unsaved.clear();  // never written in this run: the map alone counts
        return;
    }
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    FolderLock lock(file.parent_path());
    // Another instance may have saved since this one last read the file:
    // its values stay, and this instance's changes go on top of them.
    Settings next;
    std::optional<std::string> failure;
    switch (read_settings(file, next)) {
    case Found::read:
        apply_unsaved(next, *this);
        break;
    case Found::missing:
        next.values = values;
        break;
    case Found::unusable:
        // As at loading: moved aside, never written over.
        if (std::optional<std::string> reason = keep_aside(file))
            failure = "it cannot be read and cannot be moved aside: " + *reason;
        else
            next.values = values;
        break;
    }
    const std::string text = settings::serialise(next);
    // A file the next start would set aside unread is no save at all: the
    // old file stays, and with it what the player had.
    if (!failure) failure = settings::is_readable(text) ? write_whole(file, text) : unreadable_reason(text);
    if (failure && !save_failed) say_save_failed(file, *failure);
    save_failed = failure.has_value();
    if (failure) return;
    values = std::move(next.values);
    unsaved.clear();
}

void Settings::apply(std::string_view key, Change change) {
    auto it = values.find(key);
    std::string value = change(it == values.end() ? nullptr : &it->second);
    values.insert_or_assign(std::string(key), std::move(value));
    auto pending = unsaved.find(key);
    if (pending == unsaved.end()) pending = unsaved.emplace(std::string(key), std::vector<Change>{}).first;
    pending->second.push_back(std::move(change));
}

void Settings::set_string(std::string_view key, std::string_view value) {
    // A new value replaces whatever was there, so earlier unsaved changes to
    // the key no longer matter.
    if (auto pending = unsaved.find(key); pending != unsaved.end()) pending->second.clear();
    apply(key, [text = std::string(value)](const std::string*) { return text; });
}

void Settings::set_bool(std::string_view key, bool flag) {
    set_string(key, flag ? "true" : "false");
}

const std::string* Settings::find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

bool Settings::is_true(std::string_view key, bool absent) const {
    const std::string* value = find(key);
    return value ? *value == "true" : absent;
}
