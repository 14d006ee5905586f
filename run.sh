#!/usr/bin/env bash
# Sets up what is missing, builds Orb Volley and starts it. Extra arguments go to the game
# (try ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBVOLLEY_BUILD_TESTS=OFF -DORBVOLLEY_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target orbvolley
exec build/app/orbvolley "$@"
