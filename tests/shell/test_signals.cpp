// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) end the
// program as Quit does. The program runs in a process of its own
// (signal_child.cpp: run()'s start, signal handling, loop and end, driven
// through standard input) with this test's HOME.
#include "temp_home.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Generous: a busy machine may take seconds to start Qt Quick.
constexpr std::chrono::seconds start_limit{60};
constexpr std::chrono::seconds end_limit{30};

// The program in a child process, talked to through two pipes; killed and
// reaped when this goes, should a test fail half-way.
struct ChildProgram {
    pid_t pid = -1;
    int to_child = -1, from_child = -1;
    std::string received;
    std::optional<int> status;  // the wait status once it has ended

    ChildProgram() = default;
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    ~ChildProgram() {
        if (pid > 0 && !status) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        for (int fd : {to_child, from_child})
            if (fd >= 0) ::close(fd);
    }

    bool launch(const char* argument = nullptr) {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return false;
        if (::pipe2(out, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>(SIGNAL_CHILD), const_cast<char*>(argument), nullptr};
        int failed = posix_spawn(&pid, SIGNAL_CHILD, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        to_child = in[1];
        from_child = out[0];
        if (failed != 0) pid = -1;
        return failed == 0;
    }

    // The next line the program writes; empty when none comes in time.
    std::string line(std::chrono::seconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        for (;;) {
            if (std::size_t newline = received.find('\n'); newline != std::string::npos) {
                std::string text = received.substr(0, newline);
                received.erase(0, newline + 1);
                return text;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return {};
            pollfd watch{from_child, POLLIN, 0};
            if (::poll(&watch, 1, static_cast<int>(left)) <= 0) continue;
            char bytes[256];
            ssize_t got = ::read(from_child, bytes, sizeof bytes);
            if (got <= 0) return {};
            received.append(bytes, static_cast<std::size_t>(got));
        }
    }

    // Sends one command and tells whether it was carried out.
    bool tell(const std::string& command) {
        const std::string text = command + "\n";
        if (::write(to_child, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
        return line(end_limit) == "ok";
    }

    // Waits for the end; false when the program still runs after `limit`.
    bool wait_for_end(std::chrono::seconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        while (Clock::now() < end) {
            int got = 0;
            if (::waitpid(pid, &got, WNOHANG) == pid) {
                status = got;
                return true;
            }
            ::usleep(10'000);
        }
        return false;
    }
};

std::string describe(int status) {
    if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

class QuitSignals : public TempHome {
protected:
    QuitSignals() : TempHome("vornelle-signals") {}

    std::string statistics() const {
        const std::string text = read(config / "settings.ini");
        const std::string key = "klondike.statistics=";
        std::size_t at = text.find(key);
        if (at == std::string::npos) return "(none)";
        at += key.size();
        return text.substr(at, text.find('\n', at) - at);
    }

    static void start(ChildProgram& program) {
        ASSERT_TRUE(program.launch());
        ASSERT_EQ(program.line(start_limit), "ready");
    }

    static void end_by(ChildProgram& program, int signal) {
        ASSERT_EQ(::kill(program.pid, signal), 0);
        ASSERT_TRUE(program.wait_for_end(end_limit)) << "still running after " << strsignal(signal);
        EXPECT_TRUE(WIFEXITED(*program.status) && WEXITSTATUS(*program.status) == 0)
            << describe(*program.status);
    }
};

TEST_F(QuitSignals, EndTheProgramAsQuitDoesCountingTheGameUnderWay) {
    struct Case {
        int signal;
        const char* command;   // sent before the signal; none when empty
        const char* expected;  // klondike.statistics afterwards
    };
    const Case cases[] = {
        {SIGTERM, "start", "1,5,30,90"},
        {SIGHUP, "start", "1,5,30,90"},
        // An open dialog turns the "close" command away, not a signal.
        {SIGTERM, "hint", "1,5,30,90"},
        // Quit counts only a game under way; the signal ends the program
        // cleanly all the same.
        {SIGTERM, "", "1,4,30,90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " after \"" + c.command + "\"");
        std::filesystem::remove_all(config);
        write(config / "settings.ini", "game=klondike\nklondike.statistics=1,4,30,90\n");
        ChildProgram program;
        start(program);
        if (*c.command) {
            ASSERT_TRUE(program.tell(c.command));
        }
        end_by(program, c.signal);
        EXPECT_EQ(statistics(), c.expected);
    }
}

TEST_F(QuitSignals, ASignalDuringStartUpEndsTheProgramOnceTheLoopRuns) {
    ChildProgram program;
    ASSERT_TRUE(program.launch("--signal-during-start-up"));
    ASSERT_TRUE(program.wait_for_end(end_limit)) << "the signal was lost: the program still runs";
    EXPECT_TRUE(WIFEXITED(*program.status) && WEXITSTATUS(*program.status) == 0) << describe(*program.status);
    EXPECT_EQ(read(config / "settings.ini"), "game=klondike\nrecent-games=klondike\n");
}

// The fault as a player met it: 5 games played, then two programs running at
// once; A ends 3 games, then B ends 1. Every one of them counts.
TEST_F(QuitSignals, TwoProgramsOnOneSettingsFileCountEveryGameEitherEnds) {
    write(config / "settings.ini", "game=klondike\nklondike.statistics=0,5,0,0\n");
    ChildProgram a, b;
    start(a);
    start(b);
    for (const char* command : {"start", "new", "start", "new", "start"}) ASSERT_TRUE(a.tell(command)) << command;
    ASSERT_TRUE(b.tell("start"));
    end_by(a, SIGTERM);
    EXPECT_EQ(statistics(), "0,8,0,0");
    end_by(b, SIGTERM);
    EXPECT_EQ(statistics(), "0,9,0,0");
}

}  // namespace
