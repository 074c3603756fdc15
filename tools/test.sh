#!/usr/bin/env bash
# Sets up what is missing, builds everything and runs every test: once in a
# normal build, then the interpreter, engine and sound tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer (without the whole-deal
# hint walks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/setup.sh

# No display is needed: Qt draws off screen with its software renderer.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QT_QUICK_BACKEND=${QT_QUICK_BACKEND:-software}
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORNELLE_SANITIZE=ON -DVORNELLE_UI=OFF
cmake --build build-asan -j "$jobs"
# (The checked build leaves out the whole-deal hint walks: see
# tests/engine/CMakeLists.txt.)
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900
