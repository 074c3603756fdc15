// Runs the shell benchmarks inside an off-screen GUI application with the
// software renderer, as the window tests do.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

void release_running();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    benchmark::Initialize(&argc, argv);
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    release_running();
    benchmark::Shutdown();
    return 0;
}
