#!/usr/bin/env bash
# Sets up what is missing, builds everything with the address and undefined-behaviour sanitizers
# and runs every test; then fuzzes each reader of outside data for a few seconds (the libFuzzer
# targets of tests/fuzz, built with clang in build-fuzz/). Each phase ends with ctest's summary.
# Arguments go to the first ctest run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORBVOLLEY_SANITIZE=ON >/dev/null
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside outside libraries (the Java VM) are listed, with the reason, in tests/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
(cd build-test && ctest --output-on-failure -j"$(nproc)" "$@")

echo "test.sh: fuzzing each reader for 5 s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DORBVOLLEY_FUZZ=ON -DORBVOLLEY_FUZZ_TEST_SECONDS=5 \
  -DORBVOLLEY_BUILD_TESTS=OFF -DORBVOLLEY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzzers
cd build-fuzz
ctest --output-on-failure -j"$(nproc)"
