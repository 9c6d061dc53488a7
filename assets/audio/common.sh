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
            echo "missing tool: $t (apt-get install -y sox libsox-fmt-mp3 lame espeak-ng ffmpeg)" >&2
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

# Integrated loudness of a file in LUFS (EBU R128), measured by ffmpeg:
# sox has no loudness meter, and levels are set by loudness, not by peak.
# ffmpeg only measures here; every sound is still made by sox.
lufs() {
    ffmpeg -nostdin -hide_banner -nostats -i "$1" -af ebur128 -f null - 2>&1 |
        awk '/Integrated loudness/ { s = 1 } s && $1 == "I:" { print $2; exit }'
}
# True peak in dBTP (what a player's resampling can reach), by ffmpeg too.
true_peak() {
    ffmpeg -nostdin -hide_banner -nostats -i "$1" -af ebur128=peak=true -f null - 2>&1 |
        awk '/True peak/ { s = 1 } s && $1 == "Peak:" { print $2; exit }'
}

# level_to IN OUT TARGET_LUFS: gain to the target, with sox's limiter
# catching the peaks; a second pass makes up what the limiter took.
level_to() {
    local in=$1 out=$2 target=$3 g
    g=$(awk -v t="$target" -v m="$(lufs "$in")" 'BEGIN { printf "%.2f", t - m }')
    "${SOX[@]}" "$in" "$out.1.wav" gain -l "$g"
    g=$(awk -v t="$target" -v m="$(lufs "$out.1.wav")" 'BEGIN { printf "%.2f", t - m }')
    "${SOX[@]}" "$out.1.wav" "$out" gain -l "$g"
    rm -f "$out.1.wav"
}

# encode_at WAV MP3 TARGET_LUFS LAME_OPTIONS...: levels and encodes, then
# measures the MP3 itself (the encoder's low-pass takes a little of the
# loudness) and encodes once more with that made up.
encode_at() {
    local wav=$1 mp3=$2 target=$3 g
    shift 3
    level_to "$wav" "$wav.lv.wav" "$target"
    "$@" "$wav.lv.wav" "$mp3"
    g=$(awk -v t="$target" -v m="$(lufs "$mp3")" 'BEGIN { printf "%.2f", t - m }')
    if awk -v g="$g" 'BEGIN { exit !(g > 0.15 || g < -0.15) }'; then
        "${SOX[@]}" "$wav.lv.wav" "$wav.lv2.wav" gain -l "$g"
        "$@" "$wav.lv2.wav" "$mp3"
    fi
    rm -f "$wav.lv.wav" "$wav.lv2.wav"
}
