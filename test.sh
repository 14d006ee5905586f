#!/usr/bin/env bash
# Sets up what is missing, builds everything with the address and undefined-behaviour sanitizers
# and runs every test. The summary is ctest's closing lines.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORBVOLLEY_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside outside libraries (the Java VM) are listed, with the reason, in tests/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
