#!/usr/bin/env bash
# Measures what make-audio.sh produced, since nobody listens to every
# regeneration: formats, lengths, levels and the total size.
source "$(dirname "$0")/common.sh"
need sox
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

check() {   # FILE MIN_S MAX_S QUIET_OK
    local f=$1 d p r
    read -r d p r < <(stats "$f")
    printf '%-24s %6.2f s  peak %.3f  rms %.4f\n' "$f" "$d" "$p" "$r"
    awk -v d="$d" -v a="$2" -v b="$3" 'BEGIN { exit !(d >= a && d <= b) }' || fail "$f: length $d s not in $2..$3"
    awk -v p="$p" 'BEGIN { exit !(p < 0.995) }' || fail "$f: clips (peak $p)"
    [[ ${4:-} == quiet ]] && return
    awk -v r="$r" 'BEGIN { exit !(r > 0.01) }' || fail "$f: nearly silent (rms $r)"
}

echo "== sounds"
for n in choice step boom_red boom_blue boom_green ok blank; do
    f=sounds/$n.wav
    [[ -f $f ]] || { fail "missing $f"; continue; }
    enc=$(sox --i -e "$f"); bits=$(sox --i -b "$f"); rate=$(sox --i -r "$f")
    [[ $enc == "Signed Integer PCM" && $bits == 16 ]] || fail "$f: $enc, $bits bit"
    [[ $rate == 44100 || $rate == 22050 ]] || fail "$f: $rate Hz"
    check "$f" 0.1 1.2 "$([[ $n == blank ]] && echo quiet)"
done

echo "== music"
for i in $(seq -w 1 18); do
    f=music/$i.mp3
    [[ -f $f ]] && check "$f" 45 60 || fail "missing $f"
done

echo "== comments"
for i in $(seq -w 1 12); do
    f=comments/$i.mp3
    [[ -f $f ]] && check "$f" 0.4 5 || fail "missing $f"
done

total=$(du -cb sounds music comments | awk 'END { print $1 }')
echo "== total $total bytes"
(( total < 12 * 1024 * 1024 )) || fail "total over 12 MB"
(( bad == 0 )) && echo "all good"
exit $bad
