#pragma once
// The input log: with "--log-input" every pointer event, board key, command
// and dialog answer is appended with a time stamp to "input-log.txt" beside
// the settings file, so a run can be followed afterwards. Without it nothing
// is opened and no message text is ever built.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct InputLog {
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, FileCloser> file;  // empty unless logging is on
    std::filesystem::path path;                   // where `file` was opened
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    // Opens the log for appending (creating its folder and file), writes the
    // header and the scale factor, and says where it logs on standard
    // error. Only a regular file is opened. A log that cannot be opened
    // fails silently: the program then runs without one.
    void open(double scale_factor);
    void open_at(const std::filesystem::path& path, double scale_factor);

    // Appends one line; `message` is called only when the log is open. A
    // line that cannot be written (a full disk, a file-size limit) closes
    // the log with one line on standard error; the program goes on.
    template <class MessageProducer>
    void log(MessageProducer&& message) {
        if (file) write(message());
    }

    // The pointer lines. A move to the position the last pointer line gave
    // is left out: the window reports a resting pointer again after every
    // repaint (once a second while the clock runs), and those lines would
    // say nothing.
    void log_press(bool touch, int button, float x, float y);
    void log_release(float x, float y);
    void log_motion(float x, float y);

private:
    std::string pointer_at;  // the position of the last pointer line, as written

    void write(std::string_view message);
};

namespace input_log {

// config_dir()/"input-log.txt".
std::optional<std::filesystem::path> path();

// "{:9.3}  {}" and a line feed: seconds in 32-bit float, three decimals,
// right-aligned in nine characters.
std::string format_line(std::chrono::nanoseconds since_start, std::string_view message);

// The message texts. Positions are logical pixels, rounded half to even.
std::string header();  // "Vornelle Solitaire 0.5.0 on linux x86_64"
std::string scale_factor(double scale);
std::string press(bool touch, int button, float x, float y);
std::string release(float x, float y);
std::string motion(float x, float y);
std::string key(std::string_view name, bool shift, bool control);
std::string action(std::string_view command);
std::string dialog_response(std::string_view response);
inline constexpr std::string_view cancel = "cancel";
inline constexpr std::string_view long_press = "long press";

}  // namespace input_log
