#!/usr/bin/env bash
# Short sound effects for the board, as 16-bit PCM WAV (QSoundEffect
# plays nothing else reliably).
source "$(dirname "$0")/common.sh"
need sox
make_tmp

OUT="$GAMEDATA/sounds"
mkdir -p "$OUT"

# Generate from the null input at our rate, mono.
gen() {
    local out=$1; shift
    "${SOX[@]}" -r "$RATE" -c 1 -n -b 16 "$out" "$@"
}
# Same, but with N channels to be folded down by a trailing remix.
genc() {
    local ch=$1 out=$2; shift 2
    "${SOX[@]}" -r "$RATE" -c "$ch" -n -b 16 "$out" "$@"
}
# Mix layers and finish: 16-bit, peak at $peak dBFS, final anti-click fade.
# The bursts peak near -6 dBFS and the rest sit below them, so that over
# music at -23 LUFS an effect is heard without jumping out of the game.
finish() {
    local out=$1 peak=$2; shift 2
    if (( $# > 1 )); then
        "${SOX[@]}" -m "$@" -r "$RATE" -c 1 -b 16 -e signed-integer "$out" gain -n "$peak" fade t 0.002 -0 0.01
    else
        "${SOX[@]}" "$1" -r "$RATE" -c 1 -b 16 -e signed-integer "$out" gain -n "$peak" fade t 0.002 -0 0.01
    fi
}

# choice: a rubber balloon being squeezed - a wobbling upward squeak
# over a soft plucked body.
genc 2 "$TMP/c1.wav" synth 0.22 sine 520/900 sine 1040/1800 remix 1v0.8,2v0.2 \
    tremolo 28 35 fade q 0.008 0.22 0.14
gen "$TMP/c2.wav" synth 0.22 pluck 392 40 30 70 lowpass 2500 fade t 0 0.22 0.1
finish "$OUT/choice.wav" -9 -v 0.7 "$TMP/c1.wav" -v 0.5 "$TMP/c2.wav"

# step: a light airy tick, quiet because it repeats once per cell.
gen "$TMP/s1.wav" synth 0.1 pinknoise bandpass 3200 1800h fade q 0.012 0.1 0.08
gen "$TMP/s2.wav" synth 0.03 sine 2200/1400 fade t 0 0.03 0.028 pad 0 0.07
finish "$OUT/step.wav" -13 -v 0.8 "$TMP/s1.wav" -v 0.35 "$TMP/s2.wav"

# boom_red: sharp, bright, high pop - a snap of highpassed noise plus a
# fast falling chirp.
gen "$TMP/r1.wav" synth 0.25 whitenoise highpass 1800 fade l 0 0.25 0.25
gen "$TMP/r2.wav" synth 0.12 sine 2400/500 fade p 0 0.12 0.115 pad 0 0.13
finish "$OUT/boom_red.wav" -7 -v 0.8 "$TMP/r1.wav" -v 0.6 "$TMP/r2.wav"

# boom_blue: deeper, rounder thud-pop - a sub sweep with dull noise.
gen "$TMP/b1.wav" synth 0.45 sine 190/42 fade p 0.002 0.45 0.43
gen "$TMP/b2.wav" synth 0.3 brownnoise lowpass 900 fade p 0 0.3 0.29 pad 0 0.15
gen "$TMP/b3.wav" synth 0.05 whitenoise bandpass 1200 800h fade p 0 0.05 0.049 pad 0 0.4
finish "$OUT/boom_blue.wav" -6 -v 0.8 "$TMP/b1.wav" -v 0.5 "$TMP/b2.wav" -v 0.4 "$TMP/b3.wav"

# boom_green: fizzy, crackling pop - noise chopped by two unrelated
# pulse trains gives an irregular sparkle that dies away.
gen "$TMP/g1.wav" synth 0.7 whitenoise synth 0.7 square amod 23 0 0 18 \
    synth 0.7 square amod 57 0 0 35 highpass 2500 fade h 0 0.7 0.65
gen "$TMP/g2.wav" synth 0.06 whitenoise bandpass 2000 1500h fade p 0 0.06 0.058 pad 0 0.64
gen "$TMP/g3.wav" synth 0.7 whitenoise highpass 6000 fade p 0 0.7 0.69
finish "$OUT/boom_green.wav" -7 -v 0.6 "$TMP/g1.wav" -v 0.7 "$TMP/g2.wav" -v 0.25 "$TMP/g3.wav"

# ok: a two-note bell chime (a rising fourth) for the fresh balloons.
bell() {
    genc 3 "$1" synth 0.7 sine "$2" sine "$(awk "BEGIN{print $2*2}")" \
        sine "$(awk "BEGIN{print $2*3.01}")" remix 1v0.6,2v0.25,3v0.1 \
        fade l 0.003 0.7 0.66
}
bell "$TMP/o1.wav" 783.99
bell "$TMP/o2.wav" 1046.50
"${SOX[@]}" "$TMP/o2.wav" "$TMP/o2p.wav" pad 0.14 0
finish "$OUT/ok.wav" -8 -v 0.7 "$TMP/o1.wav" -v 0.7 "$TMP/o2p.wav"

# blank: the hover click of the stone buttons - a dry knock, a few
# milliseconds of bright grit over a falling wooden tone, over in 40 ms.
gen "$TMP/k1.wav" synth 0.04 sine 1900/1100 fade p 0 0.04 0.038
gen "$TMP/k2.wav" synth 0.012 whitenoise bandpass 3500 2500h fade p 0 0.012 0.011 pad 0 0.028
genc 2 "$TMP/k3.wav" synth 0.03 sine 420 sine 840 remix 1v0.7,2v0.3 fade p 0.001 0.03 0.028 pad 0 0.01
finish "$TMP/k4.wav" -11 -v 0.8 "$TMP/k1.wav" -v 0.6 "$TMP/k2.wav" -v 0.5 "$TMP/k3.wav"
"${SOX[@]}" "$TMP/k4.wav" -b 16 "$OUT/blank.wav" pad 0 0.06

# turn: the friend has moved and the turn is ours - the ok bell's voice
# climbing three notes, softer, so it calls without startling.
bell "$TMP/t1.wav" 783.99
bell "$TMP/t2.wav" 1046.50
bell "$TMP/t3.wav" 1318.51
"${SOX[@]}" "$TMP/t2.wav" "$TMP/t2p.wav" pad 0.11 0
"${SOX[@]}" "$TMP/t3.wav" "$TMP/t3p.wav" pad 0.22 0
finish "$OUT/turn.wav" -10 -v 0.6 "$TMP/t1.wav" -v 0.6 "$TMP/t2p.wav" -v 0.6 "$TMP/t3p.wav"

echo "sounds: $(ls "$OUT" | wc -l) files in $OUT"
