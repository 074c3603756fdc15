#include "help.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "vornelle_help_document.h"

extern char** environ;

namespace fs = std::filesystem;

namespace help {
namespace {

#ifdef __APPLE__
constexpr const char* open_command = "open";
#else
constexpr const char* open_command = "xdg-open";
#endif

constexpr std::string_view start_placeholder = "@START@";

std::string system_error(int code) {
    return std::generic_category().message(code);
}

// The page id as the value of an HTML attribute.
std::string attribute_text(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Writes the whole text to an open file and closes it; 0 or the errno of
// the failure.
int write_and_close(int fd, std::string_view text) {
    int error = 0;
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        text.remove_prefix(size_t(n));
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Writes the whole text, replacing the file; 0 or the errno of the failure.
int write_file(const fs::path& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    return write_and_close(fd, text);
}

fs::path temporary_folder() {
    std::error_code ignored;
    fs::path temp = fs::temp_directory_path(ignored);
    return temp.empty() ? fs::path("/tmp") : temp;
}

// Makes the folder, or takes the one already there, only when it is a real
// folder of this user that no one else may enter: the temporary folder is
// everyone's, and a folder or link put there by someone else must not
// receive the pages or lead them elsewhere. Nothing on success, else the
// error text.
std::optional<std::string> make_private_folder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder.string() + ": " + system_error(errno);
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0) return folder.string() + ": " + system_error(errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return folder.string() + ": not a folder of this user's alone";
    return std::nullopt;
}

// Where the pages go: the cache folder, made with its parents; or, with
// none, the private folder in the temporary folder, where each page is
// found again and replaced at its next opening rather than piling up.
std::optional<std::string> make_page_folder(fs::path& folder) {
    if (std::optional<fs::path> cache = cache_folder()) {
        folder = *cache;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    folder = private_temporary_folder();
    return make_private_folder(folder);
}

}  // namespace

std::string_view document() {
    return vornelle_help_document().front().text();
}

std::optional<fs::path> cache_folder_for(const char* xdg_cache_home, const char* home) {
    const bool has_home = home != nullptr && *home != '\0';
#ifdef __APPLE__
    (void)xdg_cache_home;
    if (has_home) return fs::path(home) / "Library" / "Caches" / "vornelle-solitaire" / "help";
#else
    // A relative XDG value is invalid by the XDG rules and is ignored.
    if (xdg_cache_home != nullptr && fs::path(xdg_cache_home).is_absolute())
        return fs::path(xdg_cache_home) / "vornelle-solitaire" / "help";
    if (has_home) return fs::path(home) / ".cache" / "vornelle-solitaire" / "help";
#endif
    return std::nullopt;
}

std::optional<fs::path> cache_folder() {
    return cache_folder_for(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

fs::path private_temporary_folder() {
    return temporary_folder() / ("vornelle-solitaire-help-" + std::to_string(::geteuid()));
}

std::optional<std::string> open_with_default_app(const std::string& path) {
    char* argv[] = {const_cast<char*>(open_command), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, open_command, nullptr, nullptr, argv, environ); error != 0)
        return system_error(error);
    // The opener usually hands the file over and ends at once. Where it runs
    // the browser itself and waits for it, the window must not freeze: after
    // two seconds the browser is taken as started and the opener is waited
    // for in the background.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return system_error(errno);
        if (std::chrono::steady_clock::now() >= deadline) {
            std::thread([pid] {
                int ignored = 0;
                while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    if (WIFSIGNALED(status))
        return std::string(open_command) + " was ended by signal " + std::to_string(WTERMSIG(status)) + ".";
    return std::string(open_command) + " ended with status " + std::to_string(WEXITSTATUS(status)) + ".";
}

std::optional<std::string> open(std::string_view page, const Opener& opener) {
    // The page id names a file in the folder: it must not reach elsewhere.
    const bool bad_id = page.find('/') != std::string_view::npos || page.find('\0') != std::string_view::npos;

    std::string text(document());
    if (size_t at = text.find(start_placeholder); at != std::string::npos)
        text.replace(at, start_placeholder.size(), attribute_text(page));

    fs::path folder;
    if (std::optional<std::string> error = make_page_folder(folder)) return error;
    const fs::path file = folder / (std::string(page) + ".html");
    if (bad_id) return file.string() + ": " + system_error(EINVAL);
    if (int error = write_file(file, text); error != 0) return file.string() + ": " + system_error(error);

    if (std::optional<std::string> error = opener(file.string()))
        return "No web browser could be started.\n\n" + *error;
    return std::nullopt;
}

}  // namespace help
