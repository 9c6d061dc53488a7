#!/usr/bin/env bash
# The 18 background tunes. compose.awk writes each tune's notes from a
# handful of knobs (tempo, metre, mode, chords, instruments, grooves);
# here every distinct note is synthesised once with sox, the notes are
# strung together per voice, the voices mixed and the result encoded.
#
#   make-music.sh          all tracks
#   make-music.sh 03 07    just those
source "$(dirname "$0")/common.sh"
need sox lame awk
make_tmp

OUT="$GAMEDATA/music"
mkdir -p "$OUT"

# Shortest tune we accept, in seconds; tracks get whole 4-bar phrases.
TARGET=48.0
# Common loudness of all tunes (RMS, full scale = 1).
LOUD=0.11
# Mono 32 kHz at 56 kbit/s: fine for light background music and keeps all
# 18 tracks near 6.5 MB.
LAME=(lame --quiet -m m -b 56 --resample 32 --noreplaygain)

#  id seed bpm metre mode  tonic pent  chords-A chords-B lead   harmony   harm-style bass  bass-style kick hat  kit
TRACKS="
01  101  114 4 major  60 0 03400340 05340540 pluck   pluck   stab    tri   oompah folk tamb  acoustic
02  202  138 2 major  65 0 04400440 03403340 accord  accord  offbeat tri   oompah folk tamb  acoustic
03  303  150 4 major  67 0 05340534 03400340 pulse25 square  arp     tri   pulse  rock 16    chip
04  404  100 3 major  62 0 04400340 03404540 flute   pluck   stab    pluck waltz  one  off   acoustic
05  505  112 4 minor  57 0 03400540 53400540 accord  organ   pad     tri   walk   rock 8     acoustic
06  606  128 4 mixo   62 0 06300640 03600360 marimba pluck   offbeat tri   oompah folk shake acoustic
07  707  144 2 ukr    62 0 00100410 22001140 flute   harp    offbeat pluck oompah folk tamb  acoustic
08  808   96 4 major  63 1 05340340 03400340 marimba organ   pad     pluck walk   one  off   acoustic
09  909  160 4 minor  64 0 05340540 03450340 square  pulse25 arp     square pulse rock 16   chip
10 1010  108 3 minor  55 0 03400340 53405340 accord  pluck   stab    tri   waltz  one  tamb  acoustic
11 1111  132 4 dorian 57 0 03030340 06030640 bell    pluck   stab    tri   oompah folk 8     acoustic
12 1212  118 4 major  69 0 01340140 03400540 flute   accord  offbeat pluck walk   folk shake acoustic
13 1313  136 4 major  60 1 03400340 05340540 pulse12 tri     arp8    square pulse rock 8    chip
14 1414   92 3 major  65 0 03400540 04400340 pluck   marimba stab    tri   waltz  one  off   acoustic
15 1515  126 2 minor  64 0 04400440 53400540 accord  accord  offbeat pluck oompah folk tamb  acoustic
16 1616  106 4 mixo   67 0 06300640 03400630 marimba harp    stab    tri   oompah folk shake acoustic
17 1717  152 4 ukr    57 0 00100140 22014410 square  pulse25 arp     tri   pulse  rock 16    chip
18 1818  116 3 major  62 1 03400340 05340540 flute   marimba stab    pluck waltz  one  tamb  acoustic
"

# Instruments: oscillators as wave:cents[:duty], an envelope (nat = the
# wave decays by itself, sus:ATTACK:RELEASE, dec:SECONDS for struck
# sounds), extra sox effects and a level.
inst() {
    case $1 in
    pluck)   OSC="pluck:0";                     ENV=nat;          FX="";                       VOL=0.8 ;;
    harp)    OSC="pluck:0 pluck:1201";          ENV=nat;          FX="highpass 120";           VOL=0.8 ;;
    square)  OSC="square:0";                    ENV=sus:0.004:0.04; FX="lowpass 3000";         VOL=0.3 ;;
    pulse25) OSC="square:0:25";                 ENV=sus:0.004:0.04; FX="lowpass 3500";         VOL=0.3 ;;
    pulse12) OSC="square:0:12";                 ENV=sus:0.004:0.03; FX="lowpass 4000";         VOL=0.35 ;;
    tri)     OSC="triangle:0";                  ENV=sus:0.004:0.03; FX="";                     VOL=0.8 ;;
    flute)   OSC="sine:0 sine:0 sine:1200";     ENV=sus:0.035:0.05; FX="tremolo 5.5 12";       VOL=0.75 ;;
    accord)  OSC="square:0 square:7 sawtooth:-1195"; ENV=sus:0.015:0.04; FX="lowpass 2400 tremolo 6 10"; VOL=0.4 ;;
    marimba) OSC="sine:0 sine:0 sine:2400";     ENV=dec:0.35;     FX="";                       VOL=0.85 ;;
    bell)    OSC="sine:0 sine:0 sine:1200 sine:1905"; ENV=dec:0.8; FX="";                      VOL=0.8 ;;
    organ)   OSC="sine:0 sine:1200 triangle:0"; ENV=sus:0.06:0.12; FX="";                      VOL=0.55 ;;
    *) echo "unknown instrument $1" >&2; exit 1 ;;
    esac
}

# semitones from A440 as the %-notation sox understands, from cents
pct() {
    local c=$1 s=""
    (( c < 0 )) && { s="-"; c=$(( -c )); }
    printf '%%%s%d.%02d' "$s" $(( c / 100 )) $(( c % 100 ))
}

# note INSTRUMENT SAMPLES OUT MIDI[.MIDI...]  -> raw s16 mono
note() {
    local name=$1 n=$2 out=$3 midis=$4 m o w cents duty ch=0
    local -a args=() shape=()
    inst "$name"
    for m in ${midis//./ }; do
        for o in $OSC; do
            IFS=: read -r w cents duty <<<"$o"
            args+=("$w" "$(pct $(( (m - 69) * 100 + cents )))")
            [[ -n $duty ]] && args+=(0 0 "$duty")
            ch=$(( ch + 1 ))
        done
    done
    case $ENV in
    nat) shape=() ;;
    sus:*) IFS=: read -r _ a r <<<"$ENV"; shape=(fade t "$a" "${n}s" "$r") ;;
    dec:*) shape=(fade l 0.002 "${ENV#dec:}" "${ENV#dec:}") ;;
    esac
    # shellcheck disable=SC2086
    "${SOX[@]}" -r "$RATE" -c "$ch" -n -t raw -e signed-integer -b 16 -c 1 "$out" \
        synth "${n}s" "${args[@]}" remix - $FX "${shape[@]}" \
        pad 0 "${n}s" trim 0 "${n}s" fade t 0.002 "${n}s" 0.012 vol "$VOL"
}

# drum KIT LETTER SAMPLES OUT
drum() {
    local kit=$1 d=$2 n=$3 out=$4 ch=1
    local -a s
    case $kit:$d in
    acoustic:k) s=(synth 0.2 sine 130/45 fade l 0.001 0.2 0.2 vol 0.9) ;;
    acoustic:s) ch=2; s=(synth 0.16 whitenoise sine 185 remix 1v0.7,2v0.3 highpass 250 fade l 0 0.16 0.16 vol 0.6) ;;
    acoustic:h) s=(synth 0.05 whitenoise highpass 7000 fade l 0 0.05 0.05 vol 0.45) ;;
    acoustic:o) s=(synth 0.12 whitenoise highpass 5000 fade l 0 0.12 0.12 vol 0.35) ;;
    acoustic:t) s=(synth 0.2 whitenoise highpass 4500 tremolo 38 80 fade l 0.004 0.2 0.2 vol 0.5) ;;
    chip:k)     s=(synth 0.12 square 110/40 lowpass 1500 fade l 0 0.12 0.12 vol 0.5) ;;
    chip:s)     s=(synth 0.1 whitenoise lowpass 5000 fade l 0 0.1 0.1 vol 0.45) ;;
    chip:h)     s=(synth 0.03 whitenoise highpass 8000 fade l 0 0.03 0.03 vol 0.35) ;;
    chip:o)     s=(synth 0.07 whitenoise highpass 6000 fade l 0 0.07 0.07 vol 0.3) ;;
    chip:t)     s=(synth 0.1 whitenoise highpass 6000 tremolo 50 90 fade l 0 0.1 0.1 vol 0.35) ;;
    *) echo "unknown drum $kit:$d" >&2; exit 1 ;;
    esac
    "${SOX[@]}" -r "$RATE" -c "$ch" -n -t raw -e signed-integer -b 16 -c 1 "$out" "${s[@]}" \
        pad 0 "${n}s" trim 0 "${n}s"
}

# level RAWFILE TARGET_RMS -> the volume factor that gets it there
level() {
    "${SOX[@]}" -t raw -r "$RATE" -e signed-integer -b 16 -c 1 "$1" -n stat 2>&1 |
        awk -v t="$2" '/RMS +amplitude/ { r = $3 } END { printf "%.4f", (r > 0) ? t / r : 0 }'
}

track() {
    local id=$1 seed=$2 bpm=$3 beats=$4 mode=$5 tonic=$6 pent=$7 pa=$8 pb=$9
    local lead=${10} harmi=${11} harms=${12} bassi=${13} basss=${14} kick=${15} hat=${16} kit=${17}
    local dir="$TMP/$id" sps nbars voice tok key steps n f i=0
    mkdir -p "$dir"
    sps=$(( (RATE * 15 + bpm / 2) / bpm ))          # samples per sixteenth
    nbars=$(awk -v t="$TARGET" -v s="$sps" -v b="$beats" -v r="$RATE" \
        'BEGIN { bar = b * 4 * s / r; n = int(t / (4 * bar)); if (n * 4 * bar < t) n++; print n * 4 }')

    awk -v seed="$seed" -v beats="$beats" -v mode="$mode" -v root="$tonic" \
        -v nbars="$nbars" -v proga="$pa" -v progb="$pb" -v pent="$pent" \
        -v bass="$basss" -v harm="$harms" -v kick="$kick" -v hat="$hat" \
        -f "$AUDIO_DIR/compose.awk" >"$dir/score"

    local -A cache=()
    local -a v_lead=() v_harm=() v_bass=() v_kick=() v_hat=()
    while read -r voice tok; do
        key="$voice:$tok"
        if [[ -z ${cache[$key]:-} ]]; then
            steps=${tok##*:}; n=$(( steps * sps )); f="$dir/n$i.raw"; i=$(( i + 1 ))
            case $voice:${tok%%:*} in
            *:r)    head -c $(( n * 2 )) /dev/zero >"$f" ;;
            lead:*) note "$lead" "$n" "$f" "${tok%%:*}" ;;
            harm:*) note "$harmi" "$n" "$f" "${tok%%:*}" ;;
            bass:*) note "$bassi" "$n" "$f" "${tok%%:*}" ;;
            *)      drum "$kit" "${tok%%:*}" "$n" "$f" ;;
            esac
            cache[$key]=$f
        fi
        local -n list="v_$voice"
        list+=("${cache[$key]}")
        unset -n list
    done <"$dir/score"

    cat "${v_lead[@]}" >"$dir/lead.raw"
    cat "${v_harm[@]}" >"$dir/harm.raw"
    cat "${v_bass[@]}" >"$dir/bass.raw"
    cat "${v_kick[@]}" >"$dir/kick.raw"
    cat "${v_hat[@]}" >"$dir/hat.raw"

    local raw=(-t raw -r "$RATE" -e signed-integer -b 16 -c 1)
    local total=$(( $(stat -c %s "$dir/lead.raw") / 2 ))
    local lastbar=$(( beats * 4 * sps ))
    # Bring each voice to its own loudness whatever the instrument, with
    # headroom so the sum never clips; gain -n then sets the final level.
    # The last bar (the tonic) fades out so the loop restarts cleanly.
    local -a mix=()
    for voice in lead:0.06 harm:0.028 bass:0.036 kick:0.02 hat:0.008; do
        mix+=(-v "$(level "$dir/${voice%%:*}.raw" "${voice#*:}")" "${raw[@]}" "$dir/${voice%%:*}.raw")
    done
    "${SOX[@]}" -m "${mix[@]}" -b 16 "$dir/mix.wav" \
        highpass 35 reverb 18 50 45 100 0 0 trim 0 "${total}s" \
        fade t 0.005 "${total}s" "${lastbar}s" gain -n -3
    # Plucked tunes are spiky, square-wave ones dense: match them by RMS
    # instead of by peak, letting a limiter catch the few loud plucks.
    local db
    db=$("${SOX[@]}" "$dir/mix.wav" -n stat 2>&1 |
        awk -v t="$LOUD" '/RMS +amplitude/ { printf "%.2f", 20 * log(t / $3) / log(10) }')
    "${SOX[@]}" "$dir/mix.wav" "$dir/loud.wav" gain -l "$db"
    "${LAME[@]}" "$dir/loud.wav" "$OUT/$id.mp3"
    printf '%s  %3d bpm %d/4 %-6s %3d bars %6.2f s  %d notes\n' "$id" "$bpm" "$beats" "$mode" \
        "$nbars" "$(awk -v t="$total" -v r="$RATE" 'BEGIN{print t / r}')" "$i"
}

want=" $* "
while read -r line; do
    [[ -z $line ]] && continue
    # shellcheck disable=SC2086
    set -- $line
    [[ $want != "  " && $want != *" $1 "* ]] && continue
    track "$@"
done <<<"$TRACKS"
