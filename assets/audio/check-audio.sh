#!/usr/bin/env bash
# Measures what make-audio.sh produced, since nobody listens to every
# regeneration: formats, lengths, levels and the total size.
source "$(dirname "$0")/common.sh"
need sox ffmpeg
cd "$GAMEDATA"
bad=0
fail() { echo "  !! $*"; bad=1; }

# stats FILE -> "duration peak rms"
stats() {
    local d
    d=$(sox --i -D "$1")
    sox "$1" -n stat 2>&1 | awk -v d="$d" '
        /Maximum amplitude/ { mx = $3 } /Minimum amplitude/ { mn = -$3 }
        /RMS +amplitude/ { r = $3 }
        END { printf "%.2f %.3f %.4f\n", d, (mx > mn ? mx : mn), r }'
}

check() {   # FILE MIN_S MAX_S [LUFS] [MAX_TRUE_PEAK]
    local f=$1 d p r l tp
    read -r d p r < <(stats "$f")
    # Padded, so that an effect shorter than the meter's 400 ms window still reads.
    l=$(ffmpeg -nostdin -hide_banner -nostats -i "$f" -af apad=pad_dur=0.5,ebur128 -f null - 2>&1 |
        awk '/Integrated loudness/ { s = 1 } s && $1 == "I:" { print $2; exit }')
    tp=$(true_peak "$f")
    printf '%-24s %6.2f s  peak %.3f  rms %.4f  %6s LUFS  %5s dBTP\n' "$f" "$d" "$p" "$r" "$l" "$tp"
    awk -v d="$d" -v a="$2" -v b="$3" 'BEGIN { exit !(d >= a && d <= b) }' || fail "$f: length $d s not in $2..$3"
    awk -v p="$p" 'BEGIN { exit !(p < 0.995) }' || fail "$f: clips (peak $p)"
    awk -v r="$r" 'BEGIN { exit !(r > 0.01) }' || fail "$f: nearly silent (rms $r)"
    [[ -n ${4:-} ]] && { awk -v l="$l" -v t="$4" 'BEGIN { exit !(l - t < 0.6 && t - l < 0.6) }' ||
        fail "$f: $l LUFS, not $4"; }
    [[ -n ${5:-} ]] && { awk -v p="$tp" -v m="$5" 'BEGIN { exit !(p <= m) }' || fail "$f: true peak $tp over $5"; }
    return 0
}

echo "== sounds"
for n in choice step boom_red boom_blue boom_green ok blank; do
    f=sounds/$n.wav
    [[ -f $f ]] || { fail "missing $f"; continue; }
    enc=$(sox --i -e "$f"); bits=$(sox --i -b "$f"); rate=$(sox --i -r "$f")
    [[ $enc == "Signed Integer PCM" && $bits == 16 ]] || fail "$f: $enc, $bits bit"
    [[ $rate == 44100 || $rate == 22050 ]] || fail "$f: $rate Hz"
    # The bursts peak near -6 dBFS, everything else below them.
    check "$f" 0.1 1.2 "" -5
done

echo "== music"
for i in $(seq -w 1 18); do
    f=music/$i.mp3
    [[ -f $f ]] && check "$f" 45 60 -23 -2 || fail "missing $f"
done

echo "== comments"
for i in $(seq -w 1 12); do
    f=comments/$i.mp3
    [[ -f $f ]] && check "$f" 0.4 5 -19 -2 || fail "missing $f"
done

total=$(du -cb sounds music comments | awk 'END { print $1 }')
echo "== total $total bytes"
(( total < 12 * 1024 * 1024 )) || fail "total over 12 MB"
(( bad == 0 )) && echo "all good"
exit $bad
