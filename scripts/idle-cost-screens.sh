#!/usr/bin/env bash
# What the screens that ../shared/perf/idle-cost.sh does not visit cost at rest: help, the shop,
# level select, and a level paused after its first-meeting card (on a fresh save level 1 opens
# with the key's card, which takes the click idle-cost.sh means for the pause button), each left alone for the same window on one virtual display without a GPU, with
# Frozen Bubble's idle level measured first for the ratios. Prints the share of one core and the
# resident memory of each, as idle-cost.sh does. (The result popups are not reached from outside
# by clicks reliably; tests/game/app/ScreensAtRestTest.cpp shows them letting the loop sleep.)
# Run from the project's root after building:   scripts/idle-cost-screens.sh [build/app/orbvolley]
# Needs: xvfb, xdotool, frozen-bubble (apt-get install xvfb xdotool frozen-bubble).
# WINDOW_S sets the seconds of each window (default 20), IDLE_DISPLAY the display (default :98).
set -euo pipefail
bin=${1:-build/app/orbvolley}
win=${WINDOW_S:-20}
disp=${IDLE_DISPLAY:-:98}
[ -x "$bin" ] || { echo "no program at $bin (build first)"; exit 1; }
tmp=$(mktemp -d)
Xvfb "$disp" -screen 0 1280x1024x24 >/dev/null 2>&1 & xpid=$!
cleanup() { kill "$xpid" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
sleep 1
export DISPLAY=$disp SDL_AUDIODRIVER=dummy
ticks() { awk '{print $14+$15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/{print int($2/1024)}' "/proc/$1/status"; }
measure() { # pid label -> prints "label share rss" and records the share
  local a b; a=$(ticks "$1"); sleep "$win"; b=$(ticks "$1")
  local share; share=$(awk -v t=$((b - a)) -v w="$win" 'BEGIN{printf "%.1f", t/w}')
  printf '%-30s %6s %% of a core   RSS %4d MiB\n' "$2" "$share" "$(rss "$1")"
  echo "$2|$share|$(rss "$1")" >> "$tmp/figures"
}
click() { xdotool mousemove --window "$w" "$1" "$2" click 1; }
start() { # a fresh game on a fresh save, its window in $w
  "$bin" --save "$tmp/save-$1.db" >"$tmp/ov.log" 2>&1 & ov=$!
  sleep 4
  w=$(xdotool search --pid "$ov" --name "Orb Volley" | head -1)
}
stop() { kill "$ov"; wait "$ov" 2>/dev/null || true; }

HOME=$tmp /usr/games/frozen-bubble --no-sound --no-time-limit --level 1 >/dev/null 2>&1 & fb=$!
sleep 6
kill -0 "$fb" 2>/dev/null || { echo "frozen-bubble did not stay up"; exit 1; }
measure "$fb" "frozen-bubble level idle"
kill "$fb" 2>/dev/null || true; wait "$fb" 2>/dev/null || true

# Window pixels of the buttons (480 x 720, y down): the main menu's Help, Shop and Play, and the
# Back of help.
start menus
click 106 452; sleep 3
measure "$ov" "orbvolley help"
click 96 610; sleep 2
click 190 519; sleep 3
measure "$ov" "orbvolley shop"
stop

start levels
click 240 350; sleep 3
measure "$ov" "orbvolley level select"
click 240 275; sleep 4
measure "$ov" "orbvolley first-meeting card"
click 240 400; sleep 6
click 447 105; sleep 3
measure "$ov" "orbvolley paused"
stop

awk -F'|' '$1=="frozen-bubble level idle"{fb=$2; fr=$3} $1!="frozen-bubble level idle"{n[++k]=$1; s[k]=$2; r[k]=$3}
  END{for(i=1;i<=k;i++) printf "ratio %-28s CPU %5.2fx  RSS %4.2fx  of frozen-bubble idle\n", n[i], (fb>0? s[i]/fb : 0), r[i]/fr}' "$tmp/figures"
