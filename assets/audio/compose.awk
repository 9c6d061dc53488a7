# compose.awk - writes the note list of one music track.
#
# Knobs come in with -v: seed, beats (per bar), mode, root (MIDI tonic of
# the melody), nbars, proga, progb (8 chord degrees each, 0-based, e.g.
# "03400340"), pent (1 = keep the tune pentatonic), bass, harm, kick, hat
# (pattern styles, see below).
#
# Output, one event per line:  VOICE TOKEN:STEPS
#   VOICE  lead | harm | bass | kick | hat
#   TOKEN  a MIDI note, several joined by '.' for a chord, a drum letter,
#          or 'r' for a rest
#   STEPS  length in sixteenth notes
#
# Our own tiny generator (Park-Miller) instead of rand(), so that mawk and
# gawk write the same tune for the same seed.

function rnd() { S = (S * 16807) % 2147483647; return S / 2147483647 }
function ri(n) { return int(rnd() * n) }
function floordiv(a, b,   q) { q = int(a / b); if (q * b > a) q--; return q }

# scale degree (0-based, any octave) -> MIDI note
function deg2midi(d,   o) {
    o = floordiv(d, 7)
    return root + 12 * o + IV[d - 7 * o]
}
function iswrong(d,   k) {             # degrees skipped by a pentatonic tune
    if (!pent) return 0
    k = d - 7 * floordiv(d, 7)
    return k == 3 || k == 6
}
function emit(voice, tok, steps) { if (steps > 0) print voice, tok ":" steps }

# chord on degree c, kept close to the tonic so the voicing stays compact
function chordbase(c) { return (c >= 4) ? c - 7 : c }
function chordtok(c, oct,   b) {
    b = chordbase(c)
    return (deg2midi(b) + oct) "." (deg2midi(b + 2) + oct) "." (deg2midi(b + 4) + oct)
}

# nearest chord tone of chord c to melody degree m, inside the tune's range
function nearchord(c, m,   best, bd, k, t, o, d) {
    best = -1; bd = 99
    for (o = -7; o <= 14; o += 7)
        for (k = 0; k <= 4; k += 2) {
            t = c + k + o
            if (t < LO || t > HI || iswrong(t)) continue
            d = t - m; if (d < 0) d = -d
            d += rnd() * 1.5            # a little freedom between close tones
            if (d < bd) { bd = d; best = t }
        }
    return best
}
function neartonic(m) { return (m <= 3) ? 0 : 7 }

function bassbar(c, final,   b, r, r5, r3, r6, j, bs) {
    b = chordbase(c)
    r = deg2midi(b) + BOFF; r3 = deg2midi(b + 2) + BOFF
    r5 = deg2midi(b + 4) + BOFF; r6 = deg2midi(b + 5) + BOFF
    if (final) { emit("bass", r, BAR); return }
    if (bass == "oompah") {                 # root/fifth on strong beats
        for (j = 0; j < beats; j++)
            if (beats == 2 || j % 2 == 0) {
                emit("bass", (j % 4 == 0) ? r : r5, 3); emit("bass", "r", 1)
            } else emit("bass", "r", 4)
    } else if (bass == "waltz") {           # one low note, then the chords
        emit("bass", r, 4); emit("bass", "r", BAR - 4)
    } else if (bass == "walk") {            # a note on every beat
        split(r " " r3 " " r5 " " r6, bs, " ")
        for (j = 0; j < beats; j++) { emit("bass", bs[j % 4 + 1], 3); emit("bass", "r", 1) }
    } else if (bass == "pulse") {           # chip style octave eighths
        for (j = 0; j < beats * 2; j++) emit("bass", (j % 2) ? r + 12 : r, 2)
    } else {                                # long: a held root
        emit("bass", r, BAR)
    }
}

function harmbar(c, final,   tok, j, a, t, k) {
    tok = chordtok(c, HOFF)
    if (final) { emit("harm", tok, BAR); return }
    if (harm == "stab") {                   # answers the oom-pah bass
        for (j = 0; j < beats; j++) {
            if (beats == 2) { emit("harm", "r", 2); emit("harm", tok, 2) }
            else if (j == 0 || (beats == 4 && j == 2)) emit("harm", "r", 4)
            else { emit("harm", tok, 3); emit("harm", "r", 1) }
        }
    } else if (harm == "offbeat") {         # on every "and"
        for (j = 0; j < beats; j++) { emit("harm", "r", 2); emit("harm", tok, 2) }
    } else if (harm == "arp" || harm == "arp8") {
        split(tok, a, ".")
        a[4] = a[1] + 12; a[5] = a[3]; a[6] = a[2]
        k = (harm == "arp") ? 1 : 2
        for (j = 0; j < BAR / k; j++) emit("harm", a[j % (harm == "arp" ? 4 : 6) + 1], k)
    } else if (harm == "pad") {
        emit("harm", tok, BAR)
    } else {
        emit("harm", "r", BAR)
    }
}

function drumbar(final,   j, s) {
    if (final) { emit("kick", "k", 4); emit("kick", "r", BAR - 4); emit("hat", "r", BAR); return }
    for (j = 0; j < beats; j++) {
        if (kick == "rock") {
            s = (j % 2 == 0) ? "k" : "s"
            if (beats == 3 && j > 0) s = "s"
            emit("kick", s, 4)
        } else if (kick == "folk") {
            if (beats == 2 || j % 2 == 0) emit("kick", "k", 4); else emit("kick", "r", 4)
        } else if (kick == "one") {
            emit("kick", (j == 0) ? "k" : "r", 4)
        } else emit("kick", "r", 4)

        if (hat == "8") { emit("hat", "h", 2); emit("hat", "h", 2) }
        else if (hat == "16") { emit("hat", "h", 1); emit("hat", "h", 1); emit("hat", "o", 1); emit("hat", "h", 1) }
        else if (hat == "off") { emit("hat", "r", 2); emit("hat", "h", 2) }
        else if (hat == "tamb") emit("hat", "t", 4)
        else if (hat == "shake") { emit("hat", "o", 2); emit("hat", "h", 1); emit("hat", "h", 1) }
        else emit("hat", "r", 4)
    }
}

BEGIN {
    S = seed + 0; if (S <= 0) S = 1
    for (i = 0; i < 7; i++) rnd()

    if (mode == "minor")       sc = "0 2 3 5 7 8 11"   # harmonic minor
    else if (mode == "dorian") sc = "0 2 3 5 7 9 10"
    else if (mode == "mixo")   sc = "0 2 4 5 7 9 10"
    else if (mode == "ukr")    sc = "0 2 3 6 7 9 10"   # the folk minor with a raised fourth
    else                       sc = "0 2 4 5 7 9 11"
    split(sc, tmp, " "); for (i = 0; i < 7; i++) IV[i] = tmp[i + 1]

    BAR = beats * 4
    LO = -1; HI = 11; MID = 4; M = 2; LEADOCT = 0
    # low tonics would drag bass and chords into mud: shift them up
    BOFF = (root >= 60) ? -24 : -12
    HOFF = (root >= 60) ? -12 : 0
    RESTP = 0.06
    # rhythm cells in sixteenths, per bar length; dotted ones make it skip
    if (beats == 4) {
        PATS = "4,4,4,4|2,2,4,2,2,4|4,2,2,4,4|6,2,4,4|2,2,2,2,4,4|3,1,4,3,1,4|4,4,2,2,4|8,2,2,4|2,2,4,4,4"
        CADP = "4,4,8|2,2,4,8|6,2,8|4,12"
    } else if (beats == 3) {
        PATS = "4,4,4|6,2,4|2,2,4,4|4,2,2,4|8,2,2|3,1,4,4"
        CADP = "4,8|2,2,8|12"
    } else {
        PATS = "2,2,4|4,4|2,2,2,2|3,1,4|1,1,2,4|4,2,2"
        CADP = "2,2,4|8|6,2"
    }
    gsub(/,/, " ", PATS); gsub(/,/, " ", CADP)
    np = split(PATS, PA, "|"); nc = split(CADP, CA, "|")

    for (b = 0; b < nbars; b++) {
        sec = int(b / 8) % 2; pos = b % 8
        c = substr(sec ? progb : proga, pos + 1, 1) + 0
        final = (b == nbars - 1)
        if (final) {
            c = 0
            emit("lead", deg2midi(neartonic(M)) + 12 * LEADOCT, BAR)
        } else {
            key = sec "_" pos
            if (!(key in MEL)) {
                # the second half of a section restates the opening bars
                if ((pos == 4 || pos == 5) && (sec "_" (pos - 4)) in MEL && \
                    substr(sec ? progb : proga, pos - 3, 1) + 0 == c) {
                    MEL[key] = MEL[sec "_" (pos - 4)]
                } else {
                    cad = (pos == 7) ? 2 : (pos == 3) ? 1 : 0
                    MEL[key] = genbar(c, cad)
                }
            }
            n = split(MEL[key], ev, " ")
            for (j = 1; j <= n; j++) print "lead", ev[j]
        }
        bassbar(c, final)
        harmbar(c, final)
        drumbar(final)
    }
}

# one bar of melody over chord c; cad: 0 none, 1 half cadence, 2 tonic
function genbar(c, cad,   cell, rl, n, j, out, t, r) {
    cell = cad ? CA[ri(nc) + 1] : PA[ri(np) + 1]
    n = split(cell, rl, " ")
    out = ""
    for (j = 1; j <= n; j++) {
        if (j == 1) {
            M = nearchord(c, M)
        } else if (cad && j == n) {
            M = (cad == 2) ? neartonic(M) : nearchord(c, M)
        } else {
            if (j < n && rnd() < RESTP) { out = out " r:" rl[j]; continue }
            r = rnd()
            if (r < 0.55) t = 1; else if (r < 0.82) t = 2; else if (r < 0.92) t = 0; else t = 3
            # lean back towards the middle of the range
            if (rnd() < (M - MID) / (HI - LO) + 0.5) t = -t
            M += t
            if (M > HI) M -= 2
            if (M < LO) M += 2
            while (iswrong(M)) M += (t >= 0) ? 1 : -1
            if (M > HI) M -= 3
        }
        out = out " " (deg2midi(M) + 12 * LEADOCT) ":" rl[j]
    }
    return out
}
