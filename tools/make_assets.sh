#!/usr/bin/env bash
# Rebuilds everything under assets/ that our generators make: pictures and fonts, sounds and
# music, particle templates and the coin sheet, help texts; and the desktop icons in packaging/.
# The same inputs give the same bytes. Ends with the art and sound checkers, which fail the run when a
# picture or a sound is out of bounds.
# Needs the asset tools: scripts/setup.sh --assets
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --assets
py=/usr/bin/python3
$py tools/art/make_art.py
$py tools/art/make_icons.py
$py tools/particles/make_particles.py
$py tools/texts/make_texts.py
$py tools/sound/make_sounds.py
if [[ -x tools/levels/make_levels.py ]]; then $py tools/levels/make_levels.py; fi
$py tools/art/check_art.py
$py tools/sound/check_sounds.py
echo "assets: done"
