#!/bin/sh
# Remakes the "Bot figures" section of docs/levels.md: builds orbvolley-sim in a Release tree
# (build-release unless BUILD is set) and lets the bot play every level present over 60 seeds with both hands, and draws docs/levels-curve.png.
# Extra arguments go to bot_report.py (for example --seeds 5 or --levels 1-10).
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build-release}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target orbvolley-sim -j"$(nproc)"
exec /usr/bin/python3 "$here/bot_report.py" --sim "$build/tools/orbvolley-sim" "$@"
