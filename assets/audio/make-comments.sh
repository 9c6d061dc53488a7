#!/usr/bin/env bash
# The commentator's remarks, spoken by espeak-ng's Ukrainian voice.
#
# A clip comes at random, whatever is on the board, so every remark fits
# any moment of a game: a kind word, the mood, the balloons, the dungeon.
#
# One line per clip: number|pitch (0-99)|speed (words/min)|phrase|spoken
# form. The voice's own rules stress many words wrongly and say an
# unstressed о as а, the Russian way, so every line is spoken from
# phonemes ([[...]], stress before the stressed vowel): о stays o, и is I,
# soft consonants carry ';' (n;i = ні), в before a consonant is w (u̯),
# unstressed -ться ends in A so it is not swallowed. Check a line with
#     espeak-ng -v uk --ipa -q "<spoken form>"
# The pitch moves a little from clip to clip so the commentator sounds
# alive rather than like one looped recording.
source "$(dirname "$0")/common.sh"
need sox lame espeak-ng ffmpeg
make_tmp

OUT="$GAMEDATA/comments"
mkdir -p "$OUT"

# A low, unhurried male voice with softened upper formants.
VOICE=uk+m7
# Speech sits a few LU above the music (-23 LUFS) and well clear of it
# while the game lowers the music under a clip.
TARGET_LUFS=-19

PHRASES="
01|42|138|Чудова гра!|[[tSud'ova hr'a]]!
02|46|140|Так тримати!|[[t'ak trIm'atI]]!
03|38|130|Не поспішай, кожен хід важливий.|[[neposp;iS'aj]], [[k'oZen x;'id vaZl'IvIj]].
04|44|136|Цікаво, що буде далі!|[[ts;ik'avo]], [[StSob'ude d'al;i]]!
05|40|132|Я вірю в тебе!|[[,ja v;'ir;u wteb'E]]!
06|45|138|Кульки так і просяться в ряд!|[[k'ul;kI t'aki pr'os;ats;A wr;'ad]]!
07|43|134|Червоні, сині, зелені — яка краса!|[[tServ'on;i]], [[s'In;i]], [[zel'En;i]]: [[jak'a kras'a]]!
08|37|126|Ці старі мури бачили багато ігор.|[[ts;i star;'i m'urI b'atSIlI bah'ato 'ihor]].
09|41|134|У підземеллі прохолодно, а гра гаряча!|[[up;idzem'El;i proxol'odno]], [[ahr'a har;'atSa]]!
10|39|132|Мені подобається, як ти граєш.|[[men;'i pod'obajets;A]], [[jaktI hr'ajeS]].
11|47|140|Сміливіше! У тебе все вийде.|[[sm;il'Iv;iSe]]! [[utEb'E ws'E v'IjdE]].
12|44|136|Гарного настрою і вдалої гри!|[[h'arnoho n'astroju]] [[iwd'aloji hr'I]]!
"

while IFS='|' read -r id pitch speed text say; do
    [[ -z $id ]] && continue
    espeak-ng -v "$VOICE" -p "$pitch" -s "$speed" -a 100 -g 1 -w "$TMP/$id.wav" "$say"
    # Trim espeak's leading and trailing air, cut rumble and the synthetic
    # fizz, warm the low middle, even out the level, and set the voice in
    # a small room so it does not sound pasted over the music.
    "${SOX[@]}" "$TMP/$id.wav" -r 22050 -c 1 -b 16 "$TMP/$id-dry.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        highpass 80 bass +3 220 treble -4 4500 lowpass 7000 \
        compand 0.01,0.25 -60,-60,-30,-20,0,-8 -2 gain -n -6 \
        pad 0.05 0.35 reverb 22 60 30 100 6 -5
    # Bring the clip to the common loudness; the limiter keeps the odd
    # consonant from poking above the rest.
    "${SOX[@]}" "$TMP/$id-dry.wav" "$TMP/$id-clean.wav" fade t 0 -0 0.2
    encode_at "$TMP/$id-clean.wav" "$OUT/$id.mp3" "$TARGET_LUFS" \
        lame --quiet -m m -b 48 --resample 22.05 --noreplaygain
    printf '%s  %5.2f s  %s\n      %s\n' "$id" "$(sox --i -D "$OUT/$id.mp3")" "$text" \
        "$(espeak-ng -v "$VOICE" -q --ipa "$say" | tr '\n' ' ')"
done <<<"$PHRASES"
