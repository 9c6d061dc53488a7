#!/usr/bin/env python3
"""The 18 background tunes.

Each tune is written here from a handful of knobs (tempo, metre, mode,
key, chords, instruments, grooves, a seed) and played by sox: every
distinct note is synthesised once, the notes are strung together per
voice, the voices panned, mixed, put in a room, shaped and encoded.

A tune has a shape rather than one looped strain:
  intro        pad and bass alone, a bell previews the tune's first bar
  A            the tune (a question and an answer), light drums
  B            development: the tune's opening figure climbs through new
               chords, a second voice doubles it, the full kit, brighter
               pad, ending on the dominant
  A'           the tune again, ornamented, under a slow descant, ending home
  coda         a cadence, the last chord held, the room rings out
and the whole rises and falls: quiet intro, louder development, each
phrase arched, the end faded.

    make-music.py            all tracks
    make-music.py 03 07      just those

Runs are deterministic: our own random generator, sox with -R and no
dither, so the same knobs give byte-identical files.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "gamedata", "music")
RATE = 44100
SOX = ["sox", "-R", "-D", "-V1"]
# Length we aim at, in seconds, before the room's last ring.
TARGET = 50.0
# Common loudness of all tunes, below the commentary and the effects.
LUFS = -23.0
# Joint stereo at 80 kbit/s: 18 tunes of ~50 s stay near 9 MB.
LAME = ["lame", "--quiet", "-m", "j", "-b", "80", "--resample", "44.1", "--noreplaygain"]

# id seed bpm metre mode tonic pent chords-A chords-B lead lead2 harm harm-style pad
#   bass bass-style kick hat kit room double
TRACKS = """
01  101 114 4 major  60 0 03400340 05340534 pluck   bell    pluck   stab    warm    tri    oompah folk tamb  acoustic 40 oct
02  202 138 2 major  65 0 04400440 03403304 accord  flute   accord  offbeat strings tri    oompah folk tamb  acoustic 35 third
03  303 150 4 major  67 0 05340534 03400534 pulse25 bell    square  arp     glass   square pulse  rock 16    chip     30 oct
04  404 100 3 major  62 0 04400340 03405534 flute   marimba pluck   stab    strings pluck  waltz  one  off   acoustic 60 third
05  505 112 4 minor  57 0 03400540 53400534 accord  bell    organ   pad     choir   tri    walk   rock 8     acoustic 50 oct
06  606 128 4 mixo   62 0 06300640 03600364 marimba flute   pluck   offbeat warm    tri    oompah folk shake acoustic 45 third
07  707 144 2 ukr    62 0 00100410 22001104 flute   accord  harp    offbeat strings pluck  oompah folk tamb  acoustic 40 oct
08  808  96 4 major  63 1 05340340 03400534 marimba flute   organ   pad     choir   pluck  walk   one  off   acoustic 65 third
09  909 160 4 minor  64 0 05340540 03450534 square  pulse12 pulse25 arp     glass   square pulse  rock 16    chip     30 oct
10 1010 108 3 minor  55 0 03400340 53405334 accord  bell    pluck   stab    strings tri    waltz  one  tamb  acoustic 55 third
11 1111 132 4 dorian 57 0 03030340 06030634 bell    flute   pluck   stab    warm    tri    oompah folk 8     acoustic 45 oct
12 1212 118 4 major  69 0 01340140 03400534 flute   bell    accord  offbeat choir   pluck  walk   folk shake acoustic 50 third
13 1313 136 4 major  60 1 03400340 05340534 pulse12 bell    tri     arp8    glass   square pulse  rock 8     chip     35 oct
14 1414  92 3 major  65 0 03400540 04400334 pluck   flute   marimba stab    strings tri    waltz  one  off   acoustic 65 third
15 1515 126 2 minor  64 0 04400440 53400534 accord  marimba accord  offbeat warm    pluck  oompah folk tamb  acoustic 40 oct
16 1616 106 4 mixo   67 0 06300640 03400634 marimba flute   harp    stab    choir   tri    oompah folk shake acoustic 55 third
17 1717 152 4 ukr    57 0 00100140 22014404 square  bell    pulse25 arp     glass   tri    pulse  rock 16    chip     30 oct
18 1818 116 3 major  62 1 03400340 05340534 flute   marimba marimba stab    strings pluck  waltz  one  tamb  acoustic 60 third
"""

# Instruments: oscillators as (wave, cents, pan -1..1, level[, duty]),
# an envelope (nat: the wave decays by itself; sus A R: attack and
# release; dec S: struck, dies over S seconds), sox effects, a level.
# Several detuned oscillators spread left and right make one voice wide.
INSTRUMENTS = {
    "pluck": ([("pluck", 0, -0.3, 1), ("pluck", 4, 0.3, 0.8)], ("nat",), "lowpass 5000", 0.8),
    "harp": ([("pluck", 0, -0.4, 1), ("pluck", 1201, 0.4, 0.6)], ("nat",), "highpass 120", 0.8),
    "square": ([("square", 0, -0.3, 1), ("square", 6, 0.3, 0.8)], ("sus", 0.004, 0.05), "lowpass 2600", 0.25),
    "pulse25": ([("square", 0, -0.3, 1, 25), ("square", -5, 0.3, 0.8, 25)], ("sus", 0.004, 0.05), "lowpass 3200", 0.25),
    "pulse12": ([("square", 0, -0.2, 1, 12), ("square", 1200, 0.3, 0.3, 25)], ("sus", 0.004, 0.04), "lowpass 3800", 0.3),
    "tri": ([("triangle", 0, 0, 1), ("sine", -1200, 0, 0.5)], ("sus", 0.005, 0.04), "", 0.8),
    "flute": ([("sine", 0, -0.2, 1), ("sine", 5, 0.2, 0.7), ("sine", 1200, 0, 0.25), ("pinknoise", 0, 0, 0.03)],
              ("sus", 0.05, 0.08), "lowpass 6000 tremolo 5.2 14", 0.7),
    "accord": ([("square", 0, -0.4, 0.6), ("square", 8, 0.4, 0.6), ("sawtooth", -1195, 0, 0.5)],
               ("sus", 0.02, 0.05), "lowpass 2200 tremolo 6 12", 0.35),
    "marimba": ([("sine", 0, -0.2, 1), ("sine", 2400, 0.2, 0.25), ("sine", 3986, 0, 0.08)], ("dec", 0.45), "", 0.85),
    "bell": ([("sine", 0, -0.3, 1), ("sine", 1200, 0.3, 0.45), ("sine", 1905, -0.1, 0.3), ("sine", 2786, 0.2, 0.12)],
             ("dec", 1.1), "", 0.7),
    "organ": ([("sine", 0, -0.3, 1), ("sine", 1200, 0.3, 0.5), ("triangle", 1902, 0, 0.2)], ("sus", 0.06, 0.12),
              "tremolo 6.5 10", 0.5),
    # Pads: slow, wide, filtered; the bright kind opens up in the development.
    "warm": ([("sawtooth", -9, -0.8, 0.6), ("sawtooth", 9, 0.8, 0.6), ("sine", -1200, 0, 0.7)], ("sus", 0.35, 0.5),
             "lowpass 900 lowpass 1400", 0.45),
    "warm+": ([("sawtooth", -9, -0.8, 0.6), ("sawtooth", 9, 0.8, 0.6), ("sine", -1200, 0, 0.6)], ("sus", 0.2, 0.5),
              "lowpass 1800 lowpass 2600", 0.45),
    "strings": ([("sawtooth", -12, -0.9, 0.5), ("sawtooth", 11, 0.9, 0.5), ("sawtooth", 1203, 0, 0.2)],
                ("sus", 0.4, 0.5), "lowpass 1300 tremolo 5 6", 0.4),
    "strings+": ([("sawtooth", -12, -0.9, 0.5), ("sawtooth", 11, 0.9, 0.5), ("sawtooth", 1203, 0, 0.3)],
                 ("sus", 0.25, 0.5), "lowpass 2600 tremolo 5 8", 0.4),
    "glass": ([("triangle", -6, -0.7, 0.7), ("triangle", 1206, 0.7, 0.35), ("sine", 1902, 0, 0.15)],
              ("sus", 0.25, 0.5), "lowpass 2400", 0.45),
    "glass+": ([("triangle", -6, -0.7, 0.7), ("triangle", 1206, 0.7, 0.45), ("sine", 1902, 0, 0.25)],
               ("sus", 0.15, 0.5), "lowpass 4200", 0.45),
    "choir": ([("sine", 0, -0.6, 0.8), ("sine", 7, 0.6, 0.8), ("sine", 1200, -0.3, 0.3), ("sine", 1902, 0.3, 0.15),
               ("pinknoise", 0, 0, 0.02)], ("sus", 0.4, 0.6), "bandpass 700 1400h tremolo 5.5 10", 0.6),
    "choir+": ([("sine", 0, -0.6, 0.8), ("sine", 7, 0.6, 0.8), ("sine", 1200, -0.3, 0.4), ("sine", 1902, 0.3, 0.25),
                ("pinknoise", 0, 0, 0.02)], ("sus", 0.3, 0.6), "bandpass 900 2200h tremolo 5.5 12", 0.6),
}

# Drum sounds, mono, by kit and letter; panned in the mix.
DRUMS = {
    ("acoustic", "k"): "synth 0.25 sine 130/45 fade l 0.001 0.25 0.25 vol 0.9",
    ("acoustic", "s"): "synth 0.18 whitenoise sine 185 remix 1v0.7,2v0.3 highpass 250 fade l 0 0.18 0.18 vol 0.6",
    ("acoustic", "h"): "synth 0.05 whitenoise highpass 7000 fade l 0 0.05 0.05 vol 0.45",
    ("acoustic", "o"): "synth 0.12 whitenoise highpass 5000 fade l 0 0.12 0.12 vol 0.35",
    ("acoustic", "t"): "synth 0.2 whitenoise highpass 4500 tremolo 38 80 fade l 0.004 0.2 0.2 vol 0.5",
    ("acoustic", "c"): "synth 1.6 whitenoise highpass 4000 lowpass 11000 fade l 0.002 1.6 1.6 vol 0.35",
    ("chip", "k"): "synth 0.12 square 110/40 lowpass 1500 fade l 0 0.12 0.12 vol 0.5",
    ("chip", "s"): "synth 0.1 whitenoise lowpass 5000 fade l 0 0.1 0.1 vol 0.45",
    ("chip", "h"): "synth 0.03 whitenoise highpass 8000 fade l 0 0.03 0.03 vol 0.35",
    ("chip", "o"): "synth 0.07 whitenoise highpass 6000 fade l 0 0.07 0.07 vol 0.3",
    ("chip", "t"): "synth 0.1 whitenoise highpass 6000 tremolo 50 90 fade l 0 0.1 0.1 vol 0.35",
    ("chip", "c"): "synth 1.2 whitenoise highpass 5000 fade l 0.001 1.2 1.2 vol 0.3",
}

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 11],  # harmonic minor
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "mixo": [0, 2, 4, 5, 7, 9, 10],
    "ukr": [0, 2, 3, 6, 7, 9, 10],  # the folk minor with a raised fourth
}

# Where each voice sits (-1 left .. 1 right) and how loud it is, by RMS.
PAN = {"lead": -0.15, "lead2": -0.5, "harm": 0.45, "pad": 0, "bass": 0, "kick": 0, "hat": 0.5}
LEVEL = {"lead": 0.06, "lead2": 0.03, "harm": 0.026, "pad": 0.026, "bass": 0.036, "kick": 0.022, "hat": 0.008}
# How much of each voice goes to the room.
SEND = {"lead": 0.6, "lead2": 0.8, "harm": 0.5, "pad": 0.9, "bass": 0.15, "kick": 0.2, "hat": 0.3}
# Each voice's level per section: the arrangement thins and thickens.
SECTION_GAIN = {
    "intro": {"pad": 1.0, "bass": 0.8, "lead2": 0.7},
    "A": {"lead": 0.9, "harm": 0.8, "pad": 0.6, "bass": 0.9, "kick": 0.7, "hat": 0.6},
    "B": {"lead": 1.0, "lead2": 1.0, "harm": 1.0, "pad": 1.0, "bass": 1.0, "kick": 1.0, "hat": 1.0},
    "A2": {"lead": 1.0, "lead2": 0.5, "harm": 0.9, "pad": 0.8, "bass": 1.0, "kick": 0.9, "hat": 0.9},
    "coda": {"lead": 0.9, "lead2": 0.8, "harm": 0.8, "pad": 1.0, "bass": 1.0, "kick": 0.8, "hat": 0.5},
}
# The whole tune's level at the start of each section (the envelope runs
# in straight lines between them), in dB.
SECTION_DB = {"intro": -7.0, "A": -3.0, "B": -1.0, "A2": -1.5, "coda": -2.0}


class Rng:
    """Park-Miller: small, and the same on every Python."""

    def __init__(self, seed):
        self.s = max(1, seed)
        for _ in range(7):
            self.next()

    def next(self):
        self.s = (self.s * 16807) % 2147483647
        return self.s / 2147483647

    def ri(self, n):
        return int(self.next() * n)

    def pick(self, seq):
        return seq[self.ri(len(seq))]


class Tune:
    """Writes the score: per voice, a list of (start step, steps, token)."""

    def __init__(self, k):
        self.k = k
        self.rng = Rng(k["seed"])
        self.iv = SCALES[k["mode"]]
        self.root = k["tonic"]
        self.beats = k["beats"]
        self.bar = self.beats * 4
        self.lo, self.hi, self.mid = -1, 11, 4
        self.m = 2
        self.boff = -24 if self.root >= 60 else -12
        self.hoff = -12 if self.root >= 60 else 0
        self.voices = {v: [] for v in PAN}
        self.sections = []  # (name, first bar, bars)
        if self.beats == 4:
            self.cells = ["4 4 4 4", "2 2 4 2 2 4", "4 2 2 4 4", "6 2 4 4", "2 2 2 2 4 4", "3 1 4 3 1 4",
                          "4 4 2 2 4", "8 2 2 4", "2 2 4 4 4"]
            self.cads = ["4 4 8", "2 2 4 8", "6 2 8", "4 12"]
        elif self.beats == 3:
            self.cells = ["4 4 4", "6 2 4", "2 2 4 4", "4 2 2 4", "8 2 2", "3 1 4 4"]
            self.cads = ["4 8", "2 2 8", "12"]
        else:
            self.cells = ["2 2 4", "4 4", "2 2 2 2", "3 1 4", "1 1 2 4", "4 2 2"]
            self.cads = ["2 2 4", "8", "6 2"]

    # -- pitches -----------------------------------------------------------
    def midi(self, d):
        o = d // 7
        return self.root + 12 * o + self.iv[d - 7 * o]

    def wrong(self, d):
        return self.k["pent"] and d % 7 in (3, 6)

    def chordbase(self, c):
        return c - 7 if c >= 4 else c

    def chord(self, c, off):
        b = self.chordbase(c)
        return tuple(self.midi(b + i) + off for i in (0, 2, 4))

    def nearchord(self, c, m):
        best, bd = -1, 99
        for o in (-7, 0, 7, 14):
            for k in (0, 2, 4):
                t = c + k + o
                if t < self.lo or t > self.hi or self.wrong(t):
                    continue
                d = abs(t - m) + self.rng.next() * 1.5
                if d < bd:
                    bd, best = d, t
        return best

    def neartonic(self, m):
        return 0 if m <= 3 else 7

    # -- melody: a bar is a list of (degree or None for a rest, steps) -----
    def genbar(self, c, cad):
        cell = [int(x) for x in (self.rng.pick(self.cads) if cad else self.rng.pick(self.cells)).split()]
        out = []
        for j, steps in enumerate(cell):
            last = j == len(cell) - 1
            if j == 0:
                self.m = self.nearchord(c, self.m)
            elif cad and last:
                self.m = self.neartonic(self.m) if cad == 2 else self.nearchord(c, self.m)
            else:
                if not last and self.rng.next() < 0.06:
                    out.append((None, steps))
                    continue
                r = self.rng.next()
                t = 1 if r < 0.55 else 2 if r < 0.82 else 0 if r < 0.92 else 3
                if self.rng.next() < (self.m - self.mid) / (self.hi - self.lo) + 0.5:
                    t = -t
                self.m += t
                if self.m > self.hi:
                    self.m -= 2
                if self.m < self.lo:
                    self.m += 2
                while self.wrong(self.m):
                    self.m += 1 if t >= 0 else -1
                if self.m > self.hi:
                    self.m -= 3
            out.append((self.m, steps))
        return out

    def fit(self, d, c):
        """The chord tone of c nearest to d (for moved figures)."""
        best = d
        for k in range(0, 4):
            for t in (d + k, d - k):
                if (t - c) % 7 in (0, 2, 4) and self.lo <= t <= self.hi + 2 and not self.wrong(t):
                    return t
        return best

    def phrase(self, chords, cadence, opening=None):
        """Four bars; a given opening (two bars) is restated first."""
        bars = []
        for i, c in enumerate(chords):
            if opening and i < len(opening):
                bars.append(list(opening[i]))
                self.m = next((d for d, _ in reversed(opening[i]) if d is not None), self.m)
            else:
                bars.append(self.genbar(c, cadence if i == 3 else 0))
        return bars

    def figure(self, bar, c, shift):
        """The bar's figure moved by `shift` degrees, its first note on a tone of chord c."""
        notes = [d for d, _ in bar if d is not None]
        if not notes:
            return list(bar)
        start = self.fit(notes[0] + shift, c)
        while start > self.hi:
            start -= 7
        while start < self.lo:
            start += 7
        out = []
        for d, s in bar:
            if d is None:
                out.append((None, s))
                continue
            t = start + d - notes[0]
            while self.wrong(t):
                t += 1
            out.append((t, s))
        self.m = out[-1][0] if out[-1][0] is not None else self.m
        return out

    def ornament(self, bar, c, final):
        """The same bar with a few neighbour notes and passing steps."""
        out = []
        for j, (d, s) in enumerate(bar):
            lastnote = j == len(bar) - 1
            if d is None or j == 0 or (final and lastnote):
                out.append((d, s))
                continue
            r = self.rng.next()
            if r < 0.22 and s >= 4 and s % 2 == 0:
                n = d + (1 if self.rng.next() < 0.5 else -1)
                if self.wrong(n):
                    n = d
                out += [(d, s // 2), (n, s // 2)]
            elif r < 0.38:
                n = self.fit(d + (1 if self.rng.next() < 0.5 else -1), c)
                out.append((n, s))
            else:
                out.append((d, s))
        return out

    # -- accompaniment -----------------------------------------------------
    def put(self, voice, start, steps, token):
        if steps <= 0 or token is None:
            return
        events = self.voices[voice]
        # A pad chord that carries on into the next bar is held, not struck again.
        if voice == "pad" and events and events[-1][2] == token and sum(events[-1][:2]) == start \
                and self.section_of(events[-1][0]) == self.section_of(start):
            events[-1] = (events[-1][0], events[-1][1] + steps, token)
        else:
            events.append((start, steps, token))

    def section_of(self, step):
        name = None
        for sec, first in self.sections:
            if step // self.bar >= first:
                name = sec
        return name

    def bassbar(self, at, c, style):
        b = self.chordbase(c)
        r, r3, r5, r6 = (self.midi(b + i) + self.boff for i in (0, 2, 4, 5))
        if style == "long":
            self.put("bass", at, self.bar, (r,))
        elif style == "oompah":
            for j in range(self.beats):
                if self.beats == 2 or j % 2 == 0:
                    self.put("bass", at + 4 * j, 3, (r if j % 4 == 0 else r5,))
        elif style == "waltz":
            self.put("bass", at, 4, (r,))
        elif style == "walk":
            for j in range(self.beats):
                self.put("bass", at + 4 * j, 3, ((r, r3, r5, r6)[j % 4],))
        elif style == "pulse":
            for j in range(self.beats * 2):
                self.put("bass", at + 2 * j, 2, (r + 12 if j % 2 else r,))

    def harmbar(self, at, c, style):
        tok = self.chord(c, self.hoff)
        if style == "hold":
            self.put("harm", at, self.bar, tok)
        elif style == "stab":
            for j in range(self.beats):
                if self.beats == 2:
                    self.put("harm", at + 4 * j + 2, 2, tok)
                elif not (j == 0 or (self.beats == 4 and j == 2)):
                    self.put("harm", at + 4 * j, 3, tok)
        elif style == "offbeat":
            for j in range(self.beats):
                self.put("harm", at + 4 * j + 2, 2, tok)
        elif style in ("arp", "arp8"):
            a = [tok[0], tok[1], tok[2], tok[0] + 12, tok[2], tok[1]]
            k = 1 if style == "arp" else 2
            n = 4 if style == "arp" else 6
            for j in range(self.bar // k):
                self.put("harm", at + j * k, k, (a[j % n],))
        elif style == "pad":
            self.put("harm", at, self.bar, tok)

    def drumbar(self, at, section, fill):
        kick, hat = self.k["kick"], self.k["hat"]
        backbeat = section in ("B", "A2", "coda")
        for j in range(self.beats):
            s = at + 4 * j
            if kick == "rock":
                d = "k" if j % 2 == 0 else "s"
                if self.beats == 3 and j > 0:
                    d = "s"
                if section == "A" and d == "s":
                    d = None
            elif kick == "folk":
                d = "k" if self.beats == 2 or j % 2 == 0 else ("s" if backbeat else None)
            else:
                d = "k" if j == 0 else ("s" if backbeat and j == self.beats - 1 else None)
            if fill and j == self.beats - 1:
                for i in range(4):
                    self.put("kick", s + i, 1, "s")
            elif d:
                self.put("kick", s, 4, d)
            pattern = {"8": "h.h.", "16": "hhoh", "off": "..h.", "tamb": "t...", "shake": "o.hh"}.get(hat, "....")
            if section == "A" and hat == "16":
                pattern = "h.h."
            hits = [i for i, ch in enumerate(pattern) if ch != "."] + [4]
            for i, nxt in zip(hits, hits[1:]):
                self.put("hat", s + i, nxt - i, pattern[i])

    # -- the form ----------------------------------------------------------
    def write(self, sps):
        k = self.k
        bar_s = self.bar * sps / RATE
        intro = 2 if bar_s > 1.6 else 4
        coda = 2 if bar_s > 1.6 else 4
        hold = 1 if bar_s > 1.2 else 2
        phrases = max(3, round((TARGET - (intro + coda + hold) * bar_s) / (4 * bar_s)))
        na = -(-phrases // 3)
        n2 = (phrases - na) // 2
        nb = phrases - na - n2
        pa = [int(x) for x in k["pa"]]
        pb = [int(x) for x in k["pb"]]
        pb[7] = 4  # the development ends on the dominant, to lead home

        # The tune itself: a question (half close) and an answer that
        # begins the same way and closes on the tonic.
        a_bars = []
        question = None
        for p in range(na):
            half = pa[4:] if p % 2 else pa[:4]
            if p % 2 == 0:
                question = self.phrase(half, 1)
                a_bars += question
            else:
                a_bars += self.phrase(half, 2, opening=question[:2])
        a_chords = [(pa[4:] if (i // 4) % 2 else pa[:4])[i % 4] for i in range(len(a_bars))]

        # Development: the opening figure sequenced upwards over new chords.
        b_bars, b_chords = [], []
        for p in range(nb):
            half = pb[4:] if p % 2 else pb[:4]
            if p == nb - 1:
                half = [half[0], half[1], half[2], 4]
            shift = 1 + p
            for i, c in enumerate(half):
                if i < 2:
                    b_bars.append(self.figure(a_bars[i], c, shift + i))
                else:
                    b_bars.append(self.genbar(c, 1 if i == 3 else 0))
                b_chords.append(c)

        # The return: the tune's last phrases again, ornamented, home at the end.
        take = a_bars[-4 * n2:] if n2 <= na else (a_bars * 2)[-4 * n2:]
        take_chords = a_chords[-4 * n2:] if n2 <= na else (a_chords * 2)[-4 * n2:]
        r_bars = [self.ornament(b, c, i == len(take) - 1) for i, (b, c) in enumerate(zip(take, take_chords))]
        if r_bars:
            last = r_bars[-1]
            r_bars[-1] = last[:-1] + [(0 if last[-1][0] is None or last[-1][0] < 4 else 7, last[-1][1])]
            take_chords[-1] = 0

        plan = []  # (section, chord, melody bar or None)
        # Intro and coda borrow the tune's own chords, whatever its mode.
        intro_chords = [pa[0], pa[3]] if intro == 2 else pa[:4]
        plan += [("intro", c, None) for c in intro_chords]
        plan += [("A", c, b) for c, b in zip(a_chords, a_bars)]
        plan += [("B", c, b) for c, b in zip(b_chords, b_bars)]
        plan += [("A2", c, b) for c, b in zip(take_chords, r_bars)]
        coda_chords = [4, 0] if coda == 2 else [pa[5], pa[6], 4, 0]
        for i, c in enumerate(coda_chords):
            cad = 2 if i == len(coda_chords) - 1 else 1 if i == len(coda_chords) - 2 else 0
            plan.append(("coda", c, self.genbar(c, cad)))
        plan += [("hold", 0, None)] * hold

        for n, (sec, c, mel) in enumerate(plan):
            at = n * self.bar
            if not self.sections or self.sections[-1][0] != (sec if sec != "hold" else "coda"):
                self.sections.append((sec if sec != "hold" else "coda", n))
            nxt = plan[n + 1][0] if n + 1 < len(plan) else None
            fill = nxt is not None and nxt != sec and sec in ("A", "B") and k["kit"] == "acoustic"
            if sec == "intro":
                self.put("pad", at, self.bar, self.chord(c, self.hoff))
                self.bassbar(at, c, "long")
                if n == len(intro_chords) - 1:
                    self.melody("lead2", at, a_bars[0], 12)
            elif sec in ("A", "B", "A2", "coda"):
                self.melody("lead", at, mel, 0)
                if sec == "B":
                    shift = 12 if k["double"] == "oct" else None
                    self.melody("lead2", at, mel, shift, third=shift is None)
                elif sec == "A2":
                    self.descant(at, c)
                self.harmbar(at, c, k["harm_style"])
                self.put("pad", at, self.bar, self.chord(c, self.hoff))
                self.bassbar(at, c, k["bass_style"])
                self.drumbar(at, sec, fill)
            else:  # the last chord, held while the room rings
                if n == len(plan) - hold:
                    tonic = self.midi(self.neartonic(self.m))
                    self.put("lead", at, self.bar * hold, (tonic,))
                    tok = self.chord(0, self.hoff)
                    self.put("harm", at, self.bar * hold, tok)
                    self.put("pad", at, self.bar * hold, tok)
                    self.put("bass", at, self.bar * hold, (self.midi(0) + self.boff,))
                    self.put("kick", at, 4, "k")
                    self.put("hat", at, self.bar * hold, "c")
                    for i, t in enumerate(tok):
                        self.put("lead2", at + 2 * i, self.bar * hold - 2 * i, (t + 24,))
        return len(plan) * self.bar

    def descant(self, at, c):
        """A slow line of chord tones above the returning tune, moving by the smallest step."""
        prev = getattr(self, "high", 9)
        best = min((t for o in (0, 7, 14) for t in (c + o, c + 2 + o, c + 4 + o) if 6 <= t <= 13),
                   key=lambda t: (abs(t - prev) if t != prev else 0.5, t))
        self.high = best
        self.put("lead2", at, self.bar, (self.midi(best),))

    def melody(self, voice, at, bar, shift, third=False):
        if not bar:
            return
        t = at
        for d, s in bar:
            if d is not None:
                note = self.midi(d - 2) if third else self.midi(d) + (shift or 0)
                self.put(voice, t, s, (note,))
            t += s


# -- synthesis ---------------------------------------------------------------

def pct(cents):
    s = "-" if cents < 0 else ""
    c = abs(cents)
    return "%%%s%d.%02d" % (s, c // 100, c % 100)


def sox(*args):
    subprocess.run(SOX + [str(a) for a in args], check=True)


def note(path, name, n, midis, vol):
    """One note or chord of an instrument, n samples of raw s16 stereo."""
    oscs, env, fx, level = INSTRUMENTS[name]
    synth, left, right = [], [], []
    ch = 0
    for m in midis:
        for o in oscs:
            wave, cents, pan, amp = o[:4]
            ch += 1
            if wave in ("pinknoise", "whitenoise"):
                synth += [wave]
            else:
                synth += [wave, pct((m - 69) * 100 + cents)]
                if len(o) > 4:
                    synth += ["0", "0", str(o[4])]
            g = amp / math.sqrt(len(midis))
            left.append("%dv%.3f" % (ch, g * min(1, 1 - pan)))
            right.append("%dv%.3f" % (ch, g * min(1, 1 + pan)))
    shape = []
    if env[0] == "sus":
        shape = ["fade", "q", "%.4f" % min(env[1], n / RATE / 3), "%ds" % n, "%.4f" % min(env[2], n / RATE / 3)]
    elif env[0] == "dec":
        shape = ["fade", "l", "0.002", env[1], env[1]]
    sox("-r", RATE, "-c", ch, "-n", "-t", "raw", "-e", "signed-integer", "-b", 16, "-c", 2, path,
        "synth", "%ds" % n, *synth, "remix", ",".join(left), ",".join(right), *fx.split(), *shape,
        "pad", "0", "%ds" % n, "trim", "0", "%ds" % n, "fade", "t", "0.002", "%ds" % n, "0.012",
        "vol", "%.3f" % (level * vol))


def drum(path, kit, letter, n, vol):
    sox("-r", RATE, "-c", 2 if (kit, letter) == ("acoustic", "s") else 1, "-n",
        "-t", "raw", "-e", "signed-integer", "-b", 16, "-c", 2, path,
        *DRUMS[(kit, letter)].split(), "pad", "0", "%ds" % n, "trim", "0", "%ds" % n, "vol", "%.3f" % vol)


def rms(path):
    r = subprocess.run(SOX + ["-t", "raw", "-r", str(RATE), "-e", "signed-integer", "-b", "16", "-c", "2", path,
                              "-n", "remix", "-", "stat"], capture_output=True, text=True, check=True)
    for line in r.stderr.splitlines():
        if line.startswith("RMS     amplitude"):
            return float(line.split()[-1])
    return 0.0


def lufs(path):
    r = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128",
                        "-f", "null", "-"], capture_output=True, text=True, check=True)
    seen = False
    for line in r.stderr.splitlines():
        if "Integrated loudness" in line:
            seen = True
        elif seen and line.strip().startswith("I:"):
            return float(line.split()[1])
    raise RuntimeError("no loudness for " + path)


def track(k, tmp):
    tune = Tune(k)
    sps = round(RATE * 15 / k["bpm"])  # samples per sixteenth
    steps = tune.write(sps)
    total = steps * sps
    tail = int(2.0 * RATE)
    sections = tune.sections
    bar_of = lambda step: step // tune.bar
    section_at = []
    for i, (name, first) in enumerate(sections):
        section_at.append((first, name))

    def section(step):
        b = bar_of(step)
        name = sections[0][0]
        for first, nm in section_at:
            if b >= first:
                name = nm
        return name

    instrument = {"lead": k["lead"], "lead2": k["lead2"], "harm": k["harm"], "bass": k["bass"]}
    cache = {}
    made = 0
    files = {}
    for voice, events in tune.voices.items():
        out = bytearray(4 * (total + tail))
        for start, n_steps, token in sorted(events):
            sec = section(start)
            vol = SECTION_GAIN[sec].get(voice, 0)
            if vol == 0:
                continue
            n = n_steps * sps
            if voice in ("kick", "hat"):
                key = (voice, token, n, vol)
            else:
                name = instrument.get(voice) or (k["pad"] + ("+" if sec == "B" else ""))
                key = (name, token, n, vol)
            if key not in cache:
                path = os.path.join(tmp, "n%d.raw" % made)
                made += 1
                if voice in ("kick", "hat"):
                    drum(path, k["kit"], token, n, vol)
                else:
                    note(path, key[0], n, token, vol)
                with open(path, "rb") as f:
                    cache[key] = f.read()
            data = cache[key]
            at = 4 * start * sps
            # Notes of one voice follow each other; the last may ring into the tail.
            end = min(len(out), at + len(data))
            out[at:end] = data[: end - at]
        path = os.path.join(tmp, voice + ".raw")
        with open(path, "wb") as f:
            f.write(out)
        files[voice] = path

    # Each voice to its own loudness and place, then a dry mix and a room.
    raw = ["-t", "raw", "-r", RATE, "-e", "signed-integer", "-b", 16, "-c", 2]
    dry, send = [], []
    for voice, path in files.items():
        r = rms(path)
        if r <= 0:
            continue
        g = LEVEL[voice] / r
        pan = PAN[voice]
        placed = os.path.join(tmp, voice + ".wav")
        sox(*raw, path, "-e", "floating-point", "-b", 32, placed,
            "remix", "1v%.3f" % min(1, 1 - pan), "2v%.3f" % min(1, 1 + pan), "vol", "%.4f" % g)
        dry += ["-v", "1", placed]
        send += ["-v", "%.2f" % SEND[voice], placed]
    sox("-m", *dry, os.path.join(tmp, "dry.wav"))
    sox("-m", *send, os.path.join(tmp, "send.wav"))
    room = k["room"]
    sox(os.path.join(tmp, "send.wav"), os.path.join(tmp, "wet.wav"),
        "reverb", "-w", room, 50, 60 + room // 2, 100, 12, 0)
    sox("-m", "-v", "1", os.path.join(tmp, "dry.wav"), "-v", "0.45", os.path.join(tmp, "wet.wav"),
        os.path.join(tmp, "mix.wav"), "highpass", 30)

    # The shape: each section's level, reached in a glide over its first
    # bar, phrases arched a little, a fade-in at the top and out at the end.
    env_rate = 441
    points = []
    bar_s = tune.bar * sps / RATE
    for first, name in section_at:
        points.append((first * bar_s, SECTION_DB[name]))
    starts = [p[0] for p in points]
    env = []
    length = (total + tail) / RATE
    for i in range(int(length * env_rate) + 1):
        t = i / env_rate
        db = points[0][1]
        for j, (t0, d0) in enumerate(points):
            if t >= t0:
                prev = points[j - 1][1] if j else d0
                db = prev + (d0 - prev) * min(1, (t - t0) / bar_s) if j else d0
        since = t - max([s for s in starts if s <= t] or [0])
        phase = (since / (4 * bar_s)) % 1
        db += 1.2 * math.sin(math.pi * phase) - 0.6
        g = 10 ** (db / 20)
        g *= min(1, t / 0.8)
        end = total / RATE - bar_s
        if t > end:
            g *= max(0, 1 - (t - end) / (length - end)) ** 1.5
        env.append(g)
    env_raw = os.path.join(tmp, "env.raw")
    with open(env_raw, "wb") as f:
        f.write(b"".join(int(min(32767, v * 32767)).to_bytes(2, "little", signed=True) for v in env))
    env_wav = os.path.join(tmp, "env.wav")
    sox("-t", "raw", "-r", env_rate, "-e", "signed-integer", "-b", 16, "-c", 1, env_raw,
        "-r", RATE, "-e", "floating-point", "-b", 32, "-c", 2, env_wav, "remix", "1", "1")
    shaped = os.path.join(tmp, "shaped.wav")
    sox("-T", os.path.join(tmp, "mix.wav"), env_wav, shaped, "trim", "0", "%ds" % (total + tail))

    # To the common loudness. A soft compressor above -9 dBFS rounds off
    # the few spikes where a kick meets a pluck, so no tune peaks much above
    # -4 dBFS; the second pass makes up what it took.
    final = os.path.join(tmp, "final.wav")
    leveled = os.path.join(tmp, "leveled.wav")
    mp3 = os.path.join(OUT, k["id"] + ".mp3")
    sox(shaped, leveled, "gain", "%.2f" % (LUFS - lufs(shaped)),
        "compand", "0.002,0.12", "6:-9,-9,0,-4", "0", "-90", "0.002", "trim", "0", "%ds" % (total + tail))
    g = LUFS - lufs(leveled)
    sox(leveled, "-b", 16, final, "gain", "-l", "%.2f" % g)
    subprocess.run(LAME + [final, mp3], check=True)
    miss = LUFS - lufs(mp3)
    if abs(miss) > 0.15:
        sox(leveled, "-b", 16, final, "gain", "-l", "%.2f" % (g + miss))
        subprocess.run(LAME + [final, mp3], check=True)
    print("%s  %3d bpm %d/4 %-6s %3d bars %5.1f s  %s  %d notes" % (
        k["id"], k["bpm"], k["beats"], k["mode"], steps // tune.bar, (total + tail) / RATE,
        " ".join("%s@%d" % (n, f) for n, f in sections), made), flush=True)


def main():
    for tool in ("sox", "lame", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit("missing tool: %s (apt-get install -y sox libsox-fmt-mp3 lame ffmpeg)" % tool)
    os.makedirs(OUT, exist_ok=True)
    want = set(sys.argv[1:])
    names = ("id seed bpm beats mode tonic pent pa pb lead lead2 harm harm_style pad bass bass_style "
             "kick hat kit room double").split()
    for line in TRACKS.strip().splitlines():
        k = dict(zip(names, line.split()))
        if want and k["id"] not in want:
            continue
        for n in ("seed", "bpm", "beats", "tonic", "pent", "room"):
            k[n] = int(k[n])
        keep = os.environ.get("AUDIO_KEEP") == "1"
        tmp = tempfile.mkdtemp(prefix="trevonia-music.")
        try:
            track(k, tmp)
        finally:
            if keep:
                print("scratch: " + tmp, file=sys.stderr)
            else:
                shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
