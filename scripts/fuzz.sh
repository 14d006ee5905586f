#!/usr/bin/env bash
# Fuzzes the readers of outside data (maps, plists, fonts, base64 and packed layers, scenarios,
# help texts, stored values) for longer than ./test.sh does: builds the libFuzzer targets of
# tests/fuzz with clang in build-fuzz/, runs each for the given time (four at once) and ends
# with the executions each made. The corpus grows in build-fuzz/corpus/<target> from run to
# run; an input that breaks a reader is kept in build-fuzz/crashes/.
#   scripts/fuzz.sh [seconds] [target...]   60 s each and every target by default, e.g.
#   scripts/fuzz.sh 300 fuzz_tmx fuzz_plist
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DORBVOLLEY_FUZZ=ON -DORBVOLLEY_FUZZ_TEST_SECONDS="$seconds" \
  -DORBVOLLEY_BUILD_TESTS=OFF -DORBVOLLEY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j4 --target fuzzers

# The runs are the ctest tests of the fuzz build, so the options of each target live in one place
# (tests/fuzz/CMakeLists.txt). The seeds come first.
filter="fuzz\\.seeds"
if [[ $# -eq 0 ]]; then
  filter+="|fuzz\\.fuzz_.*"
else
  for t in "$@"; do filter+="|fuzz\\.$t"; done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
status=0
(cd "$build" && ctest -j4 --timeout $((seconds + 300)) -R "^($filter)\$" --output-on-failure) || status=$?

# Executions and findings per target, from the runs' output in ctest's log.
echo
printf '%-20s %12s %10s %8s %s\n' target executions "per s" corpus result
awk '
  /^[0-9]+\/[0-9]+ Testing: fuzz\.fuzz_/ { name = substr($3, 6); execs[name] = "-"; speed[name] = "-" }
  /^stat::number_of_executed_units:/ { execs[name] = $2 }
  /^stat::average_exec_per_sec:/ { speed[name] = $2 }
  /^Test Passed/ { if (name != "") result[name] = "no finding" }
  /^Test Failed/ { if (name != "") result[name] = "FINDING (see the log and build-fuzz/crashes)" }
  END { for (n in execs) print n, execs[n], speed[n], result[n] }
' "$build/Testing/Temporary/LastTest.log" | sort | while read -r name execs speed result; do
  printf '%-20s %12s %10s %8s %s\n' "$name" "$execs" "$speed" "$(ls "$build/corpus/$name" | wc -l)" "$result"
done
exit "$status"
