#!/usr/bin/env bash
# Writes assets/fonts/DejaVuSans.ttf: Debian's DejaVu Sans cut down to the characters the game
# can show. The UI's glyph atlas (engine/renderer/font_atlas.h) bakes printable ASCII and
# Latin-1 (U+0020..U+007E, U+00A0..U+00FF) and draws anything else as '?', so the file keeps
# those and their kerning. The glyphs' outlines and metrics are the font's own; only its hinting
# goes, which stb_truetype does not use. The atlas baked from this file is the same, pixel for
# pixel and kerning pair for kerning pair, as from the whole font, which is twenty times larger
# (760 KB): the browser downloads it with the page. The licence stays beside it
# (DejaVuSans-LICENSE.txt); the font's name table, which carries its copyright, is kept whole.
#   scripts/make_font.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/install-deps.sh" font
source=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
pyftsubset "$source" --unicodes=U+0020-007E,U+00A0-00FF --no-hinting --layout-features=kern \
  --name-IDs='*' --name-languages='*' --name-legacy \
  --output-file="$root/assets/fonts/DejaVuSans.ttf" 2> >(grep -v "FFTM NOT subset" >&2)
echo "make_font: wrote assets/fonts/DejaVuSans.ttf ($(wc -c <"$root/assets/fonts/DejaVuSans.ttf") bytes)"
