// Start-up: from launching the program to the first frame on screen and to
// the first frame that shows the dealt board, split into the start-up steps.
// Each launch is a fresh process (this program run again in its start-up
// mode) with an empty HOME, as a new player starts it; figures are medians.
// It runs on the platform the benchmark runs on (off-screen by default),
// so the X11 platform's costs are not in it: BM_LaunchToFirstFrame
// (bench_launch.cpp) starts the program itself on Xvfb.
//
// The peak memory is the one the started program reads of itself (VmHWM, kept
// from its exec on) just before it exits. What the kernel hands the waiting
// parent (ru_maxrss) also counts the benchmark process: the child shares or
// copies its memory until the exec, and after the other benchmarks have run
// that reads 105-139 MB where the program itself peaks near 55 MB.
#include "bench_startup.h"

#include "shell.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = StartupTimes::Clock;

// One launch as the started process reported it.
struct Launch {
    double to_main_ms = 0;  // from the spawn to the start of main
    std::vector<std::pair<std::string, double>> steps;
    double peak_rss_mb = 0;  // the started program's own high-water mark
};

// The process's peak resident memory in kB (VmHWM), counted from its last
// exec; 0 when /proc cannot tell.
long long own_peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return 0;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The environment with HOME replaced and the configuration folder unset.
std::vector<std::string> child_environment(const std::filesystem::path& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        if (entry.starts_with("HOME=") || entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("XDG_CACHE_HOME="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("HOME=" + home.string());
    return env;
}

bool launch_once(Launch& launch, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornelle-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "no temporary folder";
        return false;
    }
    std::filesystem::path home = pattern;
    std::filesystem::path report = home / "startup-times.txt";

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string mode = startup_child_switch;
    std::string report_path = report.string();
    std::vector<char*> argv{self.data(), mode.data(), report_path.data(), nullptr};
    std::vector<std::string> env = child_environment(home);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    Clock::time_point spawned = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        error = "the program could not be started";
        std::filesystem::remove_all(home);
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "the started program failed";
        std::filesystem::remove_all(home);
        return false;
    }

    std::ifstream in(report);
    long long main_ns = 0, peak_kb = 0;
    std::string line;
    if (!(in >> main_ns >> peak_kb) || !std::getline(in, line) || peak_kb <= 0) {
        error = "the started program wrote no times or no peak memory";
        std::filesystem::remove_all(home);
        return false;
    }
    launch.peak_rss_mb = double(peak_kb) / 1024.0;
    launch.to_main_ms = double(main_ns - std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             spawned.time_since_epoch()).count()) / 1e6;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        launch.steps.emplace_back(line.substr(0, tab), std::strtod(line.c_str() + tab + 1, nullptr));
    }
    std::filesystem::remove_all(home);
    return true;
}

std::string counter_name(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

// Launch to the first frame with the dealt board (the iteration time), the
// launch to main, every step, the first frame of any kind, and the peak
// resident memory; medians over the launches.
void BM_StartUp(benchmark::State& state) {
    std::map<std::string, std::vector<double>> steps;
    std::vector<std::string> order;
    std::vector<double> to_main, to_first_frame, to_board, peak;
    for (auto _ : state) {
        Launch launch;
        std::string error;
        if (!launch_once(launch, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double at = launch.to_main_ms, first_frame = 0;
        for (const auto& [name, ms] : launch.steps) {
            if (!steps.count(name)) order.push_back(name);
            steps[name].push_back(ms);
            at += ms;
            if (name == "first frame") first_frame = at;
        }
        to_main.push_back(launch.to_main_ms);
        to_first_frame.push_back(first_frame);
        to_board.push_back(at);
        peak.push_back(launch.peak_rss_mb);
        state.SetIterationTime(at / 1000.0);
    }
    state.counters["launch_to_main_ms"] = median(to_main);
    int index = 0;
    for (const std::string& name : order) {
        char key[80];
        std::snprintf(key, sizeof key, "%02d_%s_ms", ++index, counter_name(name).c_str());
        state.counters[key] = median(steps[name]);
    }
    state.counters["launch_to_first_frame_ms"] = median(to_first_frame);
    state.counters["launch_to_board_frame_ms"] = median(to_board);
    state.counters["peak_rss_mb"] = median(peak);
}
BENCHMARK(BM_StartUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

int run_startup_child(int argc, char** argv) {
    StartupTimes times;  // its origin is the start of main
    if (argc < 3) return 2;
    std::string report = argv[2];
    // The program sees only its own name and what follows the report path.
    std::vector<char*> args{argv[0]};
    for (int i = 3; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    int args_count = int(args.size()) - 1;
    int code = shell::run(args_count, args.data(), &times);
    if (code != 0) return code;

    std::ofstream out(report);
    out << std::chrono::duration_cast<std::chrono::nanoseconds>(times.origin.time_since_epoch()).count() << "\n";
    out << own_peak_rss_kb() << "\n";
    for (const auto& [name, ms] : times.steps) out << name << '\t' << ms << '\n';
    out.close();
    return out ? 0 : 3;
}
