// Runs the shell benchmarks inside an off-screen GUI application with the
// software renderer, as the window tests do; or, with the start-up switch,
// the program under test of the start-up benchmark.
#include "bench_startup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstring>

void release_running();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    if (argc > 1 && std::strcmp(argv[1], startup_child_switch) == 0) return run_startup_child(argc, argv);
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    release_running();
    benchmark::Shutdown();
    return 0;
}
