# Shared settings for the audio generators; sourced, not run.
# -R seeds sox's noise generators the same way every run, -D skips dither:
# together they make every regeneration byte-identical.
set -euo pipefail

AUDIO_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT_DIR=$(cd "$AUDIO_DIR/../.." && pwd)
GAMEDATA="$ROOT_DIR/gamedata"

SOX=(sox -R -D -V1)
RATE=44100

need() {
    local t
    for t in "$@"; do
        command -v "$t" >/dev/null 2>&1 || {
            echo "missing tool: $t (apt-get install -y sox lame espeak-ng libsox-fmt-mp3)" >&2
            exit 1
        }
    done
}

# Scratch space that cleans up after itself (AUDIO_KEEP=1 keeps it, to
# look at the separate voices).
make_tmp() {
    TMP=$(mktemp -d "${TMPDIR:-/tmp}/trevonia-audio.XXXXXX")
    if [[ ${AUDIO_KEEP:-0} == 1 ]]; then
        echo "scratch: $TMP" >&2
    else
        trap 'rm -rf "$TMP"' EXIT
    fi
}
