#include "input_log.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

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

}  // namespace
