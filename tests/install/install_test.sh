#!/usr/bin/env bash
# Installs the game the way a player or a distribution would and plays it from there.
#   install_test.sh prefix  BUILD SCRATCH BINDIR DATADIR APP_ID
#     `cmake --install` into a scratch prefix, the menu entry, metadata and manual page through
#     their validators, then the installed tree moved elsewhere and run headless from another
#     folder with a fresh HOME: it must find its own assets and save under XDG_DATA_HOME.
#   install_test.sh deb  BUILD SCRATCH BINDIR DATADIR APP_ID
#     the .deb from CPack: its files, its dependencies, unpacked into a scratch root and run
#     from there; lintian when it is installed.
set -euo pipefail
mode=$1 build=$2 scratch=$3 bindir=$4 datadir=$5 appid=$6
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "install_test: $*" >&2; exit 1; }

# Runs the program at $1 headless from a fresh folder, HOME and XDG_DATA_HOME under $2, and
# checks where it took its assets from ($3) and that the save landed in XDG_DATA_HOME.
play_from() {
  local program=$1 run=$2 assets=$3
  rm -rf "$run" && mkdir -p "$run/cwd" "$run/home" "$run/data"
  (cd "$run/cwd" && env -u ORBVOLLEY_ASSETS -u ORBVOLLEY_SAVE HOME="$run/home" XDG_DATA_HOME="$run/data" \
    ORBVOLLEY_LOG=debug SDL_AUDIODRIVER=dummy \
    "$program" --headless --frames 120 --screenshot "$run/shot.png" 2> "$run/log.txt") ||
    { cat "$run/log.txt" >&2; fail "$program did not run"; }
  grep -q "asset root: $assets\$" "$run/log.txt" ||
    { grep "asset root" "$run/log.txt" >&2; fail "$program did not take its assets from $assets"; }
  test -s "$run/shot.png" || fail "no screenshot from $program"
  test -s "$run/data/orbvolley/save.db" || fail "no save in XDG_DATA_HOME"
  ! find "$run/cwd" "$run/home" -mindepth 1 | grep . || fail "the program wrote outside XDG_DATA_HOME"
}

case $mode in
prefix)
  rm -rf "$scratch" && mkdir -p "$scratch"
  cmake --install "$build" --prefix "$scratch/prefix" > "$scratch/install.log"
  p=$scratch/prefix
  for f in "$bindir/orbvolley" "$datadir/Bubble/1.tmx" "share/applications/$appid.desktop" \
           "share/metainfo/$appid.metainfo.xml" share/man/man6/orbvolley.6.gz; do
    test -f "$p/$f" || fail "nothing installed at $f"
  done
  for s in 16 22 24 32 48 64 128 256 512; do
    test -f "$p/share/icons/hicolor/${s}x${s}/apps/orbvolley.png" || fail "no ${s}px icon"
  done
  ! find "$p" -name '*orbvolley_native*' | grep -q . || fail "the Android library was installed"

  desktop-file-validate "$p/share/applications/$appid.desktop"
  appstreamcli validate --no-net --pedantic "$p/share/metainfo/$appid.metainfo.xml" > "$scratch/appstream.txt" ||
    { cat "$scratch/appstream.txt" >&2; fail "the metadata does not validate"; }
  # man --warnings shows groff's own complaints; the page must give none.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$p/share/man/man6/orbvolley.6.gz" \
    > "$scratch/man.txt" 2> "$scratch/man-warnings.txt"
  test ! -s "$scratch/man-warnings.txt" || { cat "$scratch/man-warnings.txt" >&2; fail "the manual page warns"; }
  for option in $("$p/$bindir/orbvolley" --help | grep -o -- '--[a-z]*' | sort -u); do
    grep -q -- "$option" "$scratch/man.txt" || fail "the manual page does not describe $option"
  done

  # Moved away from where it was installed, the tree still finds its own assets.
  mv "$p" "$scratch/moved"
  play_from "$scratch/moved/$bindir/orbvolley" "$scratch/run" "$scratch/moved/$datadir"
  ;;
deb)
  rm -rf "$scratch" && mkdir -p "$scratch"
  (cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log") || { cat "$scratch/cpack.log" >&2; exit 1; }
  deb=$(ls "$scratch"/out/orbvolley_*.deb)
  dpkg-deb -c "$deb" > "$scratch/contents.txt"
  for f in "usr/$bindir/orbvolley" "usr/$datadir/Bubble/1.tmx" "usr/share/applications/$appid.desktop" \
           usr/share/icons/hicolor/512x512/apps/orbvolley.png "usr/share/metainfo/$appid.metainfo.xml" \
           usr/share/man/man6/orbvolley.6.gz usr/share/doc/orbvolley/copyright; do
    grep -q " \./$f\$" "$scratch/contents.txt" || fail "the package has no /$f"
  done
  ! grep -q 'orbvolley_native\|\.so' "$scratch/contents.txt" || fail "the package holds a library"
  depends=$(dpkg-deb -f "$deb" Depends | sed 's/ ([^)]*)//g')
  for d in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libpugixml1v5 libjsoncpp25 zlib1g; do
    [[ ", $depends," == *", $d,"* ]] || fail "the package does not depend on $d ($depends)"
  done
  dpkg -x "$deb" "$scratch/root"
  play_from "$scratch/root/usr/$bindir/orbvolley" "$scratch/run" "$scratch/root/usr/$datadir"

  if command -v lintian > /dev/null; then
    # Tags that remain for reasons given in lintian-tags.txt; anything else fails.
    lintian --tag-display-limit 0 "$deb" > "$scratch/lintian.txt" 2> "$scratch/lintian-errors.txt" || true
    grep -v '^\(N:\|$\)' "$scratch/lintian.txt" | while read -r line; do
      tag=$(awk '{print $3}' <<< "$line")
      grep -q "^$tag " "$here/lintian-tags.txt" || fail "lintian: $line"
    done
  else
    echo "install_test: lintian is not installed; the package was not linted"
  fi
  ;;
*) fail "unknown mode $mode" ;;
esac
