#include "input_log.h"

#include "settings.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VORNELLE_VERSION
#error "the build passes the program's version as VORNELLE_VERSION"
#endif

namespace fs = std::filesystem;

namespace {

// The system and processor names in the usual lower-case target spelling.
#if defined(__APPLE__)
constexpr const char* system_name = "macos";
#elif defined(__linux__)
constexpr const char* system_name = "linux";
#elif defined(_WIN32)
constexpr const char* system_name = "windows";
#elif defined(__FreeBSD__)
constexpr const char* system_name = "freebsd";
#else
constexpr const char* system_name = "unknown";
#endif

#if defined(__x86_64__)
constexpr const char* processor_name = "x86_64";
#elif defined(__aarch64__)
constexpr const char* processor_name = "aarch64";
#elif defined(__i386__)
constexpr const char* processor_name = "x86";
#elif defined(__arm__)
constexpr const char* processor_name = "arm";
#elif defined(__riscv) && __riscv_xlen == 64
constexpr const char* processor_name = "riscv64";
#else
constexpr const char* processor_name = "unknown";
#endif

// A position as a whole number; "%.0f" rounds a tie to the even neighbour.
std::string whole(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

std::string position(float x, float y) {
    return whole(x) + ',' + whole(y);
}

// Opens a regular file for appending, creating it when missing; null for
// anything else. Non-blocking, so a FIFO in its place fails at once (or is
// turned down by fstat) instead of waiting for a reader before the window
// appears.
std::FILE* open_regular_for_append(const fs::path& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    int flags = ::fcntl(fd, F_GETFL);
    std::FILE* opened = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        opened = ::fdopen(fd, "a");
    if (opened == nullptr) ::close(fd);
    return opened;
}

}  // namespace

void InputLog::open(double scale_factor) {
    if (auto log_path = input_log::path()) open_at(*log_path, scale_factor);
}

void InputLog::open_at(const fs::path& log_path, double scale_factor) {
    std::error_code ignored;
    fs::create_directories(log_path.parent_path(), ignored);
    std::FILE* opened = open_regular_for_append(log_path);
    if (opened == nullptr) return;
    // Past a file-size limit (ulimit -f) the system ends the writing
    // process with SIGXFSZ; ignored, the write fails with EFBIG instead,
    // and the log stops while the program goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    file.reset(opened);
    path = log_path;
    pointer_at.clear();
    write(input_log::header());
    if (!file) return;
    std::fprintf(stderr, "logging input to %s\n", log_path.c_str());
    write(input_log::scale_factor(scale_factor));
}

void InputLog::log_press(bool touch, int button, float x, float y) {
    if (!file) return;
    pointer_at = position(x, y);
    write(input_log::press(touch, button, x, y));
}

void InputLog::log_release(float x, float y) {
    if (!file) return;
    pointer_at = position(x, y);
    write(input_log::release(x, y));
}

void InputLog::log_motion(float x, float y) {
    if (!file) return;
    std::string at = position(x, y);
    if (at == pointer_at) return;
    pointer_at = std::move(at);
    write(input_log::motion(x, y));
}

void InputLog::write(std::string_view message) {
    std::string line = input_log::format_line(std::chrono::steady_clock::now() - start, message);
    // Flushed per line so the log is complete even when the program dies.
    if (std::fwrite(line.data(), 1, line.size(), file.get()) == line.size() && std::fflush(file.get()) == 0)
        return;
    // A write that failed once (a full disk, a file-size limit) would fail
    // for every later event too: said once, and the log is given up.
    int error = errno;
    std::fprintf(stderr, "stopped logging input to %s: %s\n", path.c_str(), std::strerror(error));
    file.reset();
}

namespace input_log {

std::optional<fs::path> path() {
    auto dir = settings::config_dir();
    if (!dir) return std::nullopt;
    return *dir / "input-log.txt";
}

std::string format_line(std::chrono::nanoseconds since_start, std::string_view message) {
    auto whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(since_start);
    auto nanoseconds = since_start - whole_seconds;
    float seconds = static_cast<float>(whole_seconds.count()) +
                    static_cast<float>(nanoseconds.count()) / 1e9f;
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%9.3f  ", static_cast<double>(seconds));
    std::string line = stamp;
    line += message;
    line += '\n';
    return line;
}

std::string header() {
    return std::string("Vornelle Solitaire " VORNELLE_VERSION " on ") + system_name + ' ' +
           processor_name;
}

std::string scale_factor(double scale) {
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, scale);  // shortest exact form
    return "scale factor " + std::string(text, result.ptr);
}

std::string press(bool touch, int button, float x, float y) {
    return std::string("press   ") + (touch ? "finger" : "mouse ") + " button " +
           std::to_string(button) + " at " + position(x, y);
}

std::string release(float x, float y) {
    return "release at " + position(x, y);
}

std::string motion(float x, float y) {
    return "move    to " + position(x, y);
}

std::string key(std::string_view name, bool shift, bool control) {
    std::string text = "key ";
    text += name;
    if (shift) text += " +shift";
    if (control) text += " +ctrl";
    return text;
}

std::string action(std::string_view command) {
    return "action " + std::string(command);
}

std::string dialog_response(std::string_view response) {
    return "dialog response " + std::string(response);
}

}  // namespace input_log
