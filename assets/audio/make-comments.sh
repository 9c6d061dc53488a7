#!/usr/bin/env bash
# The commentator's remarks, spoken by espeak-ng's Ukrainian voice.
# One line per clip: number|pitch (0-99)|speed (words/min)|phrase|spoken
# form. The spoken form, when given, spells the words espeak stresses
# wrongly as [[phonemes]]. The pitch moves a little from clip to clip so
# the commentator sounds lively rather than like one looped recording.
source "$(dirname "$0")/common.sh"
need sox lame espeak-ng
make_tmp

OUT="$GAMEDATA/comments"
mkdir -p "$OUT"

PHRASES="
01|55|150|Гарний хід!|
02|60|155|Ну ж бо, ще одна лінія!|
03|48|145|Обережно, місця вже мало!|
04|64|150|Оце так вибух!|[[ots'E]] так вибух!
05|58|150|Чудово! Так тримати!|
06|62|155|Ого, скільки кульок лопнуло!|Ого, скільки кульок [[l'opnulV]]!
07|52|145|Непогано, зовсім непогано!|[[nipVh'anV]], зовсім [[nipVh'anV]]!
08|47|140|Подумай добре, де поставити кульку.|
09|63|150|Браво! Справжній майстер!|
10|56|150|Ой, а це було ризиковано!|
11|60|150|Ще трохи, і буде рекорд!|Ще трохи, і буде [[rek'ord]]!
12|58|155|Нові кульки вже летять!|Нові кульки вже [[lit'jat]]!
"

while IFS='|' read -r id pitch speed text say; do
    [[ -z $id ]] && continue
    espeak-ng -v uk -p "$pitch" -s "$speed" -a 160 -g 2 -w "$TMP/$id.wav" "${say:-$text}"
    # Trim espeak's leading and trailing air, cut rumble and harsh top,
    # even out the level, and leave a short breath on both ends.
    "${SOX[@]}" "$TMP/$id.wav" -r 22050 -c 1 -b 16 "$TMP/$id-clean.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        highpass 90 lowpass 7500 compand 0.01,0.2 -60,-60,-30,-18,0,-4 -3 \
        gain -n -1.5 pad 0.05 0.15
    lame --quiet -m m -b 48 --resample 22.05 --noreplaygain "$TMP/$id-clean.wav" "$OUT/$id.mp3"
    printf '%s  %5.2f s  %s\n' "$id" "$(sox --i -D "$OUT/$id.mp3")" "$text"
done <<<"$PHRASES"
