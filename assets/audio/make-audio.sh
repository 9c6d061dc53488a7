#!/usr/bin/env bash
# Regenerates every sound, tune and commentary clip under gamedata/ and
# measures the result. The build does not run this: the generated files
# are committed, so run it only after changing one of the generators.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/make-sounds.sh"
python3 "$here/make-music.py"
bash "$here/make-comments.sh"
bash "$here/check-audio.sh"
