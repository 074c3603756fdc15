#include "input_log.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <fstream>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

TEST(InputLogFormat, TimeStamps) {
    struct Case {
        std::chrono::nanoseconds since_start;
        const char* expected;
    };
    const Case cases[] = {
        {0ns, "    0.000  cancel\n"},
        {250ms, "    0.250  cancel\n"},
        {61s + 4'999'000ns, "   61.005  cancel\n"},
        {12'345s + 678ms, "12345.678  cancel\n"},
        // Wider than nine characters: written in full.
        {123'456s + 789ms, "123456.789  cancel\n"},
        // 32-bit float: beyond 2^24 s the fraction is lost.
        {16'777'217s + 600ms, "16777216.000  cancel\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input_log::format_line(c.since_start, input_log::cancel), c.expected);
}

TEST(InputLogFormat, Messages) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const Case cases[] = {
        {input_log::press(true, 1, 10.4f, 20.6f), "press   finger button 1 at 10,21"},
        {input_log::press(false, 1, 10.4f, 20.6f), "press   mouse  button 1 at 10,21"},
        {input_log::press(false, 3, 0.0f, 1999.5f), "press   mouse  button 3 at 0,2000"},
        // Ties go to the even neighbour.
        {input_log::release(12.5f, 13.5f), "release at 12,14"},
        {input_log::motion(0.5f, 1.5f), "move    to 0,2"},
        {input_log::motion(-2.5f, -3.5f), "move    to -2,-4"},
        {input_log::motion(2.4999998f, 100.50001f), "move    to 2,101"},
        {input_log::key("page-down", true, true), "key page-down +shift +ctrl"},
        {input_log::key("left", false, true), "key left +ctrl"},
        {input_log::key("space", true, false), "key space +shift"},
        {input_log::key("home", false, false), "key home"},
        {input_log::action("new-game"), "action new-game"},
        {input_log::action("game:spider"), "action game:spider"},
        {input_log::dialog_response("undo"), "dialog response undo"},
        {input_log::scale_factor(1.0), "scale factor 1"},
        {input_log::scale_factor(2.0), "scale factor 2"},
        {input_log::scale_factor(1.5), "scale factor 1.5"},
        {input_log::scale_factor(1.25), "scale factor 1.25"},
        {input_log::scale_factor(1.1), "scale factor 1.1"},
        {std::string(input_log::long_press), "long press"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(InputLogFormat, Header) {
    EXPECT_TRUE(std::regex_match(input_log::header(), std::regex("Vornelle Solitaire 0\\.5\\.0 on [a-z0-9]+ [a-z0-9_]+")))
        << input_log::header();
#if defined(__linux__) && defined(__x86_64__)
    EXPECT_EQ(input_log::header(), "Vornelle Solitaire 0.5.0 on linux x86_64");
#endif
}

class InputLogFile : public TempHome {
protected:
    fs::path file() const { return config / "input-log.txt"; }
};

const std::string run_lines =
    " {4}\\d\\.\\d{3}  Vornelle Solitaire 0\\.5\\.0 on \\S+ \\S+\n"
    " {4}\\d\\.\\d{3}  scale factor 1\\.5\n"
    " {4}\\d\\.\\d{3}  action new-game\n";
const std::regex one_run(run_lines);

TEST_F(InputLogFile, OpenWritesHeaderAndAnnouncesPath) {
    InputLog log;
    ::testing::internal::CaptureStderr();
    log.open(1.5);
    std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(log.file);
    EXPECT_EQ(said, "logging input to " + file().string() + "\n");
    log.log([] { return input_log::action("new-game"); });
    EXPECT_TRUE(std::regex_match(read(file()), one_run)) << read(file());
}

TEST_F(InputLogFile, SecondRunAppends) {
    for (int run = 0; run < 2; ++run) {
        InputLog log;
        ::testing::internal::CaptureStderr();
        log.open(1.5);
        ::testing::internal::GetCapturedStderr();
        log.log([] { return input_log::action("new-game"); });
    }
    EXPECT_TRUE(std::regex_match(read(file()), std::regex(run_lines + run_lines))) << read(file());
}

TEST_F(InputLogFile, ClosedLogNeverBuildsMessages) {
    InputLog log;
    bool built = false;
    log.log([&] {
        built = true;
        return std::string("cancel");
    });
    EXPECT_FALSE(built);
    EXPECT_FALSE(fs::exists(config));
}

TEST_F(InputLogFile, NoHomeMeansNoLog) {
    unsetenv("HOME");
    InputLog log;
    ::testing::internal::CaptureStderr();
    log.open(1.0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(log.file);
    EXPECT_TRUE(fs::is_empty(home));
}

TEST_F(InputLogFile, UnopenableFileMeansNoLog) {
    fs::create_directories(file());
    InputLog log;
    ::testing::internal::CaptureStderr();
    log.open(1.0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(log.file);
    bool built = false;
    log.log([&] {
        built = true;
        return std::string("cancel");
    });
    EXPECT_FALSE(built);
}

// Should opening the log wait on a FIFO after all, this opens it for
// reading after a few seconds: the wait ends and the test fails instead of
// hanging. The reader stays open until the end so no write meets a closed
// pipe.
struct FifoUnblocker {
    explicit FifoUnblocker(fs::path fifo) : fifo(std::move(fifo)) {
        thread = std::thread([this] {
            std::unique_lock lock(mutex);
            if (!woken.wait_for(lock, 5s, [this] { return done; }))
                reader = ::open(this->fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        });
    }
    void finish() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        woken.notify_all();
        if (thread.joinable()) thread.join();
    }
    ~FifoUnblocker() {
        finish();
        if (reader >= 0) ::close(reader);
    }

    fs::path fifo;
    std::mutex mutex;
    std::condition_variable woken;
    bool done = false;
    int reader = -1;
    std::thread thread;
};

TEST_F(InputLogFile, OnlyARegularFileIsOpened) {
    struct Case {
        const char* name;
        // Puts something other than a regular file at the log's place; may
        // hand back a descriptor to close afterwards.
        std::function<int(const fs::path&)> plant;
    };
    const Case cases[] = {
        {"FIFO without a reader", [](const fs::path& at) { return ::mkfifo(at.c_str(), 0600) == 0 ? -1 : -2; }},
        {"FIFO with a reader",
         [](const fs::path& at) {
             if (::mkfifo(at.c_str(), 0600) != 0) return -2;
             return ::open(at.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         }},
        {"link to a device",
         [](const fs::path& at) {
             fs::create_symlink("/dev/null", at);
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::create_directories(config);
        int planted = c.plant(file());
        ASSERT_NE(planted, -2) << std::strerror(errno);
        {
            FifoUnblocker unblocker(file());
            InputLog log;
            ::testing::internal::CaptureStderr();
            log.open(1.0);
            unblocker.finish();
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
            EXPECT_FALSE(log.file);
        }
        if (planted >= 0) ::close(planted);
        EXPECT_FALSE(fs::is_regular_file(file()));
    }
}

// The messages of the log's lines, time stamps cut off.
std::vector<std::string> messages_in(const std::string& text) {
    std::vector<std::string> messages;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        messages.push_back(text.substr(pos + 11, end - pos - 11));
        pos = end + 1;
    }
    return messages;
}

// A pointer resting over the board is reported again after every repaint;
// a move to where the last pointer line put it is left out, and every move
// that changes the logged position is kept.
TEST_F(InputLogFile, MovesThatGoNowhereAreLeftOut) {
    InputLog log;
    ::testing::internal::CaptureStderr();
    log.open(1.0);
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(log.file);
    log.log_motion(300, 400);
    log.log_motion(300, 400);        // at rest
    log.log_motion(300.4f, 399.6f);  // within the same logged position
    log.log_motion(301, 400);
    log.log_motion(300, 400);  // back where it was two lines before
    log.log_press(false, 1, 310, 400);
    log.log_motion(310, 400);  // where the press was
    log.log_motion(312, 401);
    log.log_release(320, 400);
    log.log_motion(320, 400);  // where the release was
    log.log([] { return std::string(input_log::cancel); });
    log.log_motion(320, 400);  // a cancel leaves the pointer where it was
    log.log_press(true, 1, 5, 5);
    log.log_release(5, 5);
    log.log_motion(320, 400);  // the touch moved it
    log.file.reset();
    std::vector<std::string> messages = messages_in(read(file()));
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(messages.begin() + 2, messages.end()),
              (std::vector<std::string>{"move    to 300,400", "move    to 301,400", "move    to 300,400",
                                        "press   mouse  button 1 at 310,400", "move    to 312,401",
                                        "release at 320,400", "cancel", "press   finger button 1 at 5,5",
                                        "release at 5,5", "move    to 320,400"}));
}

// Under a file-size limit (ulimit -f) a log that reaches it must not end the
// program: the write fails, one line on standard error says the log stopped,
// and the program goes on. Each case runs in a child with the limit set.
TEST_F(InputLogFile, AFileSizeLimitStopsTheLogNotTheProgram) {
    constexpr off_t limit = 4096;
    const std::string opened = "logging input to " + file().string() + "\n";
    const std::string stopped = "stopped logging input to " + file().string() + ": File too large\n";
    struct Case {
        const char* name;
        off_t size_before;           // of the log, at start
        std::string said;            // on standard error
        off_t size_after;
    };
    const Case cases[] = {
        {"log over the limit", 2 * limit, stopped, 2 * limit},
        {"log at the limit", limit, stopped, limit},
        {"header cut short", limit - 20, stopped, limit},
        {"limit reached while running", limit - 100, opened + stopped, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::create_directories(config);
        std::ofstream(file()) << std::string(std::size_t(c.size_before), 'x');

        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(pipe_ends[1], STDERR_FILENO);
            ::close(pipe_ends[0]);
            rlimit small{rlim_t(limit), rlim_t(limit)};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
            InputLog log;
            log.open(1.0);
            for (int i = 0; i < 20; ++i) log.log([] { return input_log::action("new-game"); });
            std::fputs("carried on\n", stderr);
            ::_exit(log.file ? 3 : 0);
        }
        ::close(pipe_ends[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
        ::close(pipe_ends[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (!WIFEXITED(status)) {
            ADD_FAILURE() << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(said, c.said + "carried on\n");
        EXPECT_EQ(fs::file_size(file()), std::uintmax_t(c.size_after));
    }
}

}  // namespace
