#!/usr/bin/env bash
# Installs the Debian packages Orb Volley needs to build, test and run, and nothing else.
# Idempotent: when everything is present it prints nothing and returns at once.
#   scripts/setup.sh            build, test and run dependencies
#   scripts/setup.sh --assets   also the tools that regenerate assets/ (fonts, speech, audio encoders)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev zlib1g-dev libjsoncpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev  # the fuzz targets: clang and its libFuzzer runtime
  default-jdk-headless
  xvfb xauth
  desktop-file-utils appstream man-db groff-base  # the install test's validators
)
if [[ "${1:-}" == "--assets" ]]; then
  packages+=(python3 python3-pil python3-numpy espeak-ng sox vorbis-tools lame
             fonts-dejavu-core fonts-dejavu-extra fonts-cherrybomb)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
