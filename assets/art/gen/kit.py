"""Shared drawing kit for the game's SVG art.

Qt's SVG renderer only speaks SVG Tiny 1.2: no filters, masks, clip paths or
CSS.  So every texture here (stone grain, wood grain, brick pits, parchment
fibres) is built from many small shapes, always placed inside the outline of
the thing it decorates, and every picture comes from a seeded generator so a
rerun writes byte-identical files.
"""

import math
import os
import random

ART_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

# Handwritten lettering; the font comes from Debian's fonts-sjfonts and covers
# the Ukrainian letters.  Qt takes only one family name per element, so there is
# no fallback list.
HAND = 'Steve'
SANS = 'DejaVu Sans'
SERIF = 'DejaVu Serif'


def f(v):
    """Compact number: one decimal, no trailing '.0'."""
    s = '%.1f' % v
    if s.endswith('.0'):
        s = s[:-2]
    if s == '-0':
        s = '0'
    return s


def esc(s):
    return (s.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
             .replace('"', '&quot;'))


class Rng:
    """Only random() is used underneath: its sequence is stable across Pythons."""

    def __init__(self, seed):
        self.r = random.Random(seed)

    def u(self, a=0.0, b=1.0):
        return a + (b - a) * self.r.random()

    def i(self, a, b):
        return a + min(int(self.r.random() * (b - a + 1)), b - a)

    def pick(self, seq):
        return seq[min(int(self.r.random() * len(seq)), len(seq) - 1)]

    def chance(self, p):
        return self.r.random() < p

    def g(self, sigma=1.0):
        u1 = max(self.r.random(), 1e-9)
        u2 = self.r.random()
        return sigma * math.sqrt(-2 * math.log(u1)) * math.cos(2 * math.pi * u2)


# ---------------------------------------------------------------- colours

def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[k:k + 2], 16) for k in (0, 2, 4))


def hexc(t):
    return '#%02x%02x%02x' % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, bb = rgb(a), rgb(b)
    return hexc(tuple(a[k] + (bb[k] - a[k]) * t for k in range(3)))


def shade(c, k):
    """k>0 lightens towards white, k<0 darkens towards black."""
    return mix(c, '#ffffff', k) if k >= 0 else mix(c, '#000000', -k)


def jitter(rng, c, amount):
    r, g, b = rgb(c)
    d = rng.u(-amount, amount)
    return hexc((r + d + rng.u(-3, 3), g + d + rng.u(-3, 3), b + d + rng.u(-3, 3)))


# ---------------------------------------------------------------- paths

def poly(pts, close=True):
    d = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts)
    return d + ('Z' if close else '')


def smooth_closed(pts):
    """Closed curve through the edge midpoints, corners as control points:
    rounds every corner, which is what hewn stone and torn paper look like."""
    n = len(pts)
    mids = [((pts[k][0] + pts[(k + 1) % n][0]) / 2, (pts[k][1] + pts[(k + 1) % n][1]) / 2)
            for k in range(n)]
    d = 'M%s %s' % (f(mids[-1][0]), f(mids[-1][1]))
    for k in range(n):
        d += 'Q%s %s %s %s' % (f(pts[k][0]), f(pts[k][1]), f(mids[k][0]), f(mids[k][1]))
    return d + 'Z'


def smooth_open(pts):
    d = 'M%s %s' % (f(pts[0][0]), f(pts[0][1]))
    if len(pts) == 2:
        return d + 'L%s %s' % (f(pts[1][0]), f(pts[1][1]))
    for k in range(1, len(pts) - 1):
        mx, my = (pts[k][0] + pts[k + 1][0]) / 2, (pts[k][1] + pts[k + 1][1]) / 2
        if k == len(pts) - 2:
            mx, my = pts[k + 1]
        d += 'Q%s %s %s %s' % (f(pts[k][0]), f(pts[k][1]), f(mx), f(my))
    return d


def rough_rect_pts(rng, x, y, w, h, jag=1.2, corner=(3, 9), step=16):
    """Outline points of a hand-cut block: wobbly edges, unevenly worn corners."""
    cs = [min(rng.u(*corner), w / 3, h / 3) for _ in range(4)]
    corners = [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    pts = []
    for k in range(4):
        x0, y0 = corners[k]
        x1, y1 = corners[(k + 1) % 4]
        L = math.hypot(x1 - x0, y1 - y0)
        nx, ny = (y1 - y0) / L, -(x1 - x0) / L      # outward normal (clockwise outline)
        c0, c1 = cs[k], cs[(k + 1) % 4]
        pts.append((x0 + rng.u(-jag, jag) * 0.5, y0 + rng.u(-jag, jag) * 0.5))
        n = max(1, int((L - c0 - c1) / step))
        for j in range(n + 1):
            t = (c0 + (L - c0 - c1) * j / n) / L
            o = rng.u(-jag, jag)
            pts.append((x0 + (x1 - x0) * t + nx * o, y0 + (y1 - y0) * t + ny * o))
    return pts


def blob_pts(rng, cx, cy, rx, ry, n=9, wob=0.25, rot=0.0):
    pts = []
    a0 = rng.u(0, math.pi * 2)
    for k in range(n):
        a = a0 + 2 * math.pi * k / n
        r = 1 + rng.u(-wob, wob)
        px, py = math.cos(a) * rx * r, math.sin(a) * ry * r
        cr, sr = math.cos(rot), math.sin(rot)
        pts.append((cx + px * cr - py * sr, cy + px * sr + py * cr))
    return pts


def speck(rng, x, y, s):
    """A tiny irregular triangle: one grain of texture."""
    return 'M%s %s l%s %s l%s %s z' % (f(x), f(y), f(rng.u(0.3, 1) * s), f(rng.u(-0.4, 0.6) * s),
                                       f(rng.u(-1, 0.2) * s), f(rng.u(0.4, 1) * s))


def dot(x, y, r):
    """Circle as a path so thousands of them can share one element."""
    return 'M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0z' % (
        f(x - r), f(y), f(r), f(r), f(2 * r), f(r), f(r), f(-2 * r))


# ---------------------------------------------------------------- document

class Svg:
    def __init__(self, w, h, title):
        self.w, self.h, self.title = w, h, title
        self.defs = []
        self.parts = []
        self.n = 0

    def uid(self, p='g'):
        self.n += 1
        return '%s%d' % (p, self.n)

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = '' if len(s) < 3 or s[2] >= 1 else ' stop-opacity="%s"' % ('%.2f' % s[2]).rstrip('0').rstrip('.')
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (('%.3f' % off).rstrip('0').rstrip('.') or '0', col, op))
        return ''.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, id=None):
        id = id or self.uid('l')
        units = ' gradientUnits="userSpaceOnUse"' if user else ''
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                         % (id, f(x1) if user else x1, f(y1) if user else y1,
                            f(x2) if user else x2, f(y2) if user else y2, units, self._stops(stops)))
        return 'url(#%s)' % id

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False, transform=None, id=None):
        id = id or self.uid('r')
        a = 'cx="%s" cy="%s" r="%s"' % (cx, cy, r)
        if fx is not None:
            a += ' fx="%s" fy="%s"' % (fx, fy)
        if user:
            a += ' gradientUnits="userSpaceOnUse"'
        if transform:
            a += ' gradientTransform="%s"' % transform
        self.defs.append('<radialGradient id="%s" %s>%s</radialGradient>' % (id, a, self._stops(stops)))
        return 'url(#%s)' % id

    def add(self, s):
        self.parts.append(s)

    def path(self, d, fill='none', stroke=None, sw=None, op=None, extra=''):
        if not d:
            return
        a = '<path d="%s" fill="%s"' % (d, fill)
        if stroke:
            a += ' stroke="%s"' % stroke
            if sw is not None:
                a += ' stroke-width="%s"' % f(sw)
            a += ' stroke-linecap="round" stroke-linejoin="round"'
        if op is not None and op < 1:
            a += ' opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
        self.parts.append(a + extra + '/>')

    def rect(self, x, y, w, h, fill, rx=None, op=None, stroke=None, sw=None):
        a = '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"' % (f(x), f(y), f(w), f(h), fill)
        if rx:
            a += ' rx="%s"' % f(rx)
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw or 1))
        if op is not None and op < 1:
            a += ' opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
        self.parts.append(a + '/>')

    def ellipse(self, cx, cy, rx, ry, fill, op=None, stroke=None, sw=None, extra=''):
        a = '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (f(cx), f(cy), f(rx), f(ry), fill)
        if stroke:
            a += ' stroke="%s" stroke-width="%s"' % (stroke, f(sw or 1))
        if op is not None and op < 1:
            a += ' opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
        self.parts.append(a + extra + '/>')

    def open(self, transform=None, op=None):
        a = '<g'
        if transform:
            a += ' transform="%s"' % transform
        if op is not None and op < 1:
            a += ' opacity="%s"' % ('%.2f' % op).rstrip('0').rstrip('.')
        self.parts.append(a + '>')

    def close(self):
        self.parts.append('</g>')

    def text(self, x, y, s, size, fill, family=HAND, anchor='middle', weight=None,
             outline=None, ow=3.0, thick=0.0, shadow=None, sdx=1.5, sdy=2.0, sop=0.6,
             transform=None, italic=False, op=None):
        """Lettering.  Outline and shadow are separate copies under the
        letters (Qt draws a stroke over the fill, which would thin them);
        'thick' strokes the letters in their own colour to make a thin hand
        look like a marker."""
        base = 'x="%s" y="%s" font-family="%s" font-size="%s" text-anchor="%s"' % (
            f(x), f(y), family, f(size), anchor)
        if weight:
            base += ' font-weight="%s"' % weight
        if italic:
            base += ' font-style="italic"'
        s = esc(s)
        if transform or op is not None:
            self.open(transform, op)
        if shadow:
            w = max(ow * 2 if outline else 0, thick)
            st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (shadow, f(w)) if w else ''
            self.parts.append('<text %s fill="%s"%s opacity="%s" transform="translate(%s %s)">%s</text>'
                              % (base, shadow, st, sop, f(sdx), f(sdy), s))
        if outline:
            self.parts.append('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round">%s</text>'
                              % (base, outline, outline, f(ow * 2 + thick), s))
        st = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (fill, f(thick)) if thick else ''
        self.parts.append('<text %s fill="%s"%s>%s</text>' % (base, fill, st, s))
        if transform or op is not None:
            self.close()

    def save(self, name):
        body = ['<?xml version="1.0" encoding="UTF-8"?>',
                '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'version="1.2" baseProfile="tiny" width="%d" height="%d" viewBox="0 0 %d %d">'
                % (self.w, self.h, self.w, self.h),
                '<title>%s</title>' % esc(self.title)]
        if self.defs:
            body.append('<defs>')
            body.extend(self.defs)
            body.append('</defs>')
        body.extend(self.parts)
        body.append('</svg>')
        path = os.path.join(ART_DIR, name)
        with open(path, 'w', encoding='utf-8', newline='\n') as fh:
            fh.write('\n'.join(body) + '\n')
        return path


# ---------------------------------------------------------------- materials

STONE = ['#8a8377', '#7e786e', '#918a7d', '#756f66', '#847b6e', '#6f6a62', '#9a9284', '#8d8170', '#69635b']
MORTAR = '#2f2a25'


class Grain:
    """Collects texture bits by colour so each colour is a single path."""

    def __init__(self):
        self.bits = {}

    def add(self, key, d):
        self.bits.setdefault(key, []).append(d)

    def flush(self, svg):
        for (fill, stroke, sw, op), ds in sorted(self.bits.items(), key=lambda kv: kv[0][3] or 0):
            svg.path(''.join(ds), fill=fill or 'none', stroke=stroke, sw=sw, op=op)
        self.bits = {}


def stone_texture(rng, grain, x, y, w, h, density=1.0, cracks=True):
    """Pits, grains and the odd crack, all kept inside the block's rectangle."""
    m = 4
    if w < 2 * m + 2 or h < 2 * m + 2:
        return
    area = (w - 2 * m) * (h - 2 * m)
    for _ in range(int(area / 70 * density)):
        px, py = rng.u(x + m, x + w - m), rng.u(y + m, y + h - m)
        r = rng.u(0, 1)
        if r < 0.45:
            grain.add(('#1e1a16', None, None, 0.35), speck(rng, px, py, rng.u(0.8, 2.2)))
        elif r < 0.8:
            grain.add(('#ffffff', None, None, 0.18), speck(rng, px, py, rng.u(0.8, 2.0)))
        elif r < 0.95:
            grain.add(('#2a241f', None, None, 0.3), dot(px, py, rng.u(0.5, 1.3)))
        else:
            grain.add(('#c9c0ad', None, None, 0.25), dot(px, py, rng.u(0.6, 1.6)))
    # worn blotches give each block a mottled face
    for _ in range(int(area / 900 * density) + 1):
        rx, ry = rng.u(3, min(12, w / 4)), rng.u(2, min(7, h / 4))
        cx, cy = rng.u(x + m + rx, x + w - m - rx), rng.u(y + m + ry, y + h - m - ry)
        if x + m + rx < x + w - m - rx and y + m + ry < y + h - m - ry:
            key = ('#000000', None, None, 0.07) if rng.chance(0.5) else ('#ffffff', None, None, 0.06)
            grain.add(key, smooth_closed(blob_pts(rng, cx, cy, rx, ry, 7, 0.3)))
    if cracks and rng.chance(0.35) and w > 30 and h > 20:
        pts = []
        px, py = rng.u(x + m, x + w * 0.4), rng.u(y + m, y + h - m)
        ang = rng.u(-0.6, 0.6)
        for _ in range(rng.i(3, 6)):
            pts.append((px, py))
            ang += rng.u(-0.7, 0.7)
            step = rng.u(4, 10)
            px = min(max(px + math.cos(ang) * step, x + m), x + w - m)
            py = min(max(py + math.sin(ang) * step, y + m), y + h - m)
        grain.add((None, '#17130f', 0.9, 0.55), poly(pts, False))
        grain.add((None, '#ffffff', 0.7, 0.12), poly([(a + 0.8, b + 0.9) for a, b in pts], False))


def face(svg, color, hi=0.16, lo=0.3, slant=0.35):
    """Opaque light-to-shadow fill for one block.  Baked per block because
    translucent overlays are what make Qt slow to paint a wall."""
    return svg.lin([(0, shade(color, hi)), (0.45, color), (0.6, color), (1, shade(color, -lo))], 0, 0, slant, 1)


def rims(svg, at, shadows, lights, sh_off, li_off, sh_col, li_col):
    """Bevels under the block faces: a dark rim bottom-right, a pale one top-left.
    One opaque path per block: Qt fills many small paths far faster than one
    path made of hundreds of pieces."""
    out = ['<g transform="translate(%s %s)" fill="%s">' % (f(sh_off[0]), f(sh_off[1]), sh_col)]
    out += ['<path d="%s"/>' % d for d in shadows]
    out.append('</g>')
    if li_col:
        out.append('<g transform="translate(%s %s)" fill="%s">' % (f(li_off[0]), f(li_off[1]), li_col))
        out += ['<path d="%s"/>' % d for d in lights]
        out.append('</g>')
    svg.parts[at:at] = out


def stone_block(svg, rng, grain, shadows, lights, x, y, w, h, color, hi=0.16, jag=1.2,
                corner=(3, 9), density=1.0, cracks=True):
    pts = rough_rect_pts(rng, x, y, w, h, jag, corner)
    d = smooth_closed(pts)
    shadows.append(d)
    lights.append(d)
    svg.path(d, fill=face(svg, color, hi))
    stone_texture(rng, grain, x, y, w, h, density, cracks)


def stone_wall(svg, rng, x0, y0, x1, y1, course=(36, 54), width=(48, 110), palette=STONE,
               gap=4, skip=None, light=0.0, density=1.0, moss_below=None):
    """Random ashlar: courses of uneven height, blocks of uneven length.
    'skip(x, y, w, h)' leaves out blocks hidden behind something anyway."""
    svg.rect(x0, y0, x1 - x0, y1 - y0, MORTAR)
    # mortar is not flat either
    g = Grain()
    for _ in range(int((x1 - x0) * (y1 - y0) / 600)):
        g.add(('#000000', None, None, 0.25), speck(rng, rng.u(x0, x1), rng.u(y0, y1), rng.u(1, 2.5)))
        g.add(('#6b6156', None, None, 0.3), speck(rng, rng.u(x0, x1), rng.u(y0, y1), rng.u(0.8, 1.8)))
    g.flush(svg)
    blocks = []
    y = y0 - rng.u(5, 25)
    while y < y1:
        ch = rng.u(*course)
        x = x0 - rng.u(10, 60)
        while x < x1:
            cw = rng.u(*width)
            # now and then a half-height pair of blocks breaks up the courses
            if ch > 44 and rng.chance(0.12) and cw < 80:
                hh = ch / 2
                blocks.append((x, y, cw, hh))
                blocks.append((x, y + hh, cw, ch - hh))
            else:
                blocks.append((x, y, cw, ch))
            x += cw
        y += ch
    shadows, lights = [], []
    grain = Grain()
    svg.open()
    body = len(svg.parts)
    for (bx, by, bw, bh) in blocks:
        if skip and skip(bx, by, bw, bh):
            continue
        col = jitter(rng, rng.pick(palette), 10)
        stone_block(svg, rng, grain, shadows, lights, bx + gap / 2, by + gap / 2, bw - gap, bh - gap,
                    col, 0.16 + light, density=density)
        # damp low courses grow moss along the joints
        if moss_below is not None and by + bh > moss_below and rng.chance(0.6):
            for _ in range(rng.i(2, 6)):
                mx = rng.u(bx + 6, bx + bw - 6)
                my = by + bh - gap / 2 - rng.u(0, 2)
                grain.add(('#4d5e2a', None, None, 0.55),
                          smooth_closed(blob_pts(rng, mx, my, rng.u(2, 6), rng.u(1.2, 2.6), 7, 0.35)))
                grain.add(('#7d8f3e', None, None, 0.45), dot(mx + rng.u(-2, 2), my - rng.u(0.5, 1.5), rng.u(0.5, 1.1)))
    svg.close()
    rims(svg, body, shadows, lights, (1.6, 2), (-0.9, -0.9), mix(MORTAR, '#0d0b09', 0.7),
         mix(MORTAR, '#c8bfb0', 0.45))
    grain.flush(svg)


BRICK = ['#9b4a2c', '#a5532f', '#8e4128', '#a85d36', '#93462d', '#b0603a', '#874026']


def brick_wall(svg, rng, x0, y0, x1, y1, bw=58, bh=22, gap=4, palette=BRICK, mortar='#8c8273',
               wash=None, calm=None, density=1.0):
    """Running bond.  'wash' is a whitewash colour laid over most of each
    brick; 'calm(x, y)' returns a factor <1 where the texture should be quieter."""
    svg.rect(x0, y0, x1 - x0, y1 - y0, mortar)
    g = Grain()
    for _ in range(int((x1 - x0) * (y1 - y0) / 200)):
        g.add(('#000000', None, None, 0.18), speck(rng, rng.u(x0, x1), rng.u(y0, y1), rng.u(0.8, 2)))
        g.add(('#ffffff', None, None, 0.18), speck(rng, rng.u(x0, x1), rng.u(y0, y1), rng.u(0.8, 1.6)))
    g.flush(svg)
    shadows, lights = [], []
    grain = Grain()
    body = len(svg.parts)
    row = 0
    y = y0 - rng.u(4, 14)
    while y < y1:
        x = x0 - (bw / 2 if row % 2 else 0) - rng.u(0, 6)
        while x < x1:
            w = bw + rng.u(-3, 3)
            h = bh + rng.u(-1, 1)
            bx, by, bww, bhh = x + gap / 2, y + gap / 2, w - gap, h - gap
            pts = rough_rect_pts(rng, bx, by, bww, bhh, 0.8, (1.5, 4), step=14)
            d = smooth_closed(pts)
            shadows.append(d)
            lights.append(d)
            col = jitter(rng, rng.pick(palette), 10)
            k = calm(bx + bww / 2, by + bhh / 2) if calm else 1.0
            if wash:
                # whitewashed: mostly white, here and there it has flaked off the brick
                svg.path(d, fill=face(svg, jitter(rng, wash, 5), 0.1, 0.08, 0.15))
                if rng.chance(0.22 * k):
                    px, py = rng.u(bx + 8, bx + bww - 8), rng.u(by + 5, by + bhh - 5)
                    svg.path(smooth_closed(blob_pts(rng, px, py, rng.u(3, 8), rng.u(2, 4), 8, 0.35)),
                             fill=col, op=0.55)
            else:
                svg.path(d, fill=face(svg, col, 0.18, 0.28, 0.15))
            # pits and grains
            for _ in range(int(bww * bhh / 40 * density * k)):
                px, py = rng.u(bx + 3, bx + bww - 3), rng.u(by + 3, by + bhh - 3)
                r = rng.u(0, 1)
                if r < 0.5:
                    grain.add(('#2a120a', None, None, 0.3 if not wash else 0.16), speck(rng, px, py, rng.u(0.7, 1.8)))
                elif r < 0.85:
                    grain.add(('#ffe6c8', None, None, 0.16), speck(rng, px, py, rng.u(0.7, 1.6)))
                else:
                    grain.add(('#1a0c06', None, None, 0.28 if not wash else 0.12), dot(px, py, rng.u(0.4, 1.0)))
            if rng.chance(0.25 * k):
                cx, cy = rng.u(bx + 8, bx + bww - 8), rng.u(by + 5, by + bhh - 5)
                grain.add(('#000000', None, None, 0.08), smooth_closed(blob_pts(rng, cx, cy, rng.u(4, 9), rng.u(2, 4), 7, 0.3)))
            x += w
        y += bh
        row += 1
    if not wash:
        # whitewash hides the bevels; bare brick shows them
        rims(svg, body, shadows, lights, (1.2, 1.6), (-0.7, -0.7), mix(mortar, '#1c120c', 0.55),
             mix(mortar, '#fff3e0', 0.35))
    grain.flush(svg)


WOOD = {'base': '#8a5a2e', 'light': '#a9743f', 'dark': '#5b3517', 'line': '#3d220e'}


def wood_board(svg, rng, x, y, w, h, wood=WOOD, knots=2, lines=None, bevel=True, edge_dark=0.35):
    """A horizontal board: shaded body, grain lines that swerve round knots."""
    body = svg.lin([(0, shade(wood['light'], 0.08)), (0.18, wood['light']), (0.55, wood['base']),
                    (0.9, shade(wood['base'], -0.15)), (1, wood['dark'])])
    svg.rect(x, y, w, h, body)
    ks = []
    for _ in range(knots):
        ks.append((rng.u(x + w * 0.08, x + w * 0.92), rng.u(y + h * 0.3, y + h * 0.7),
                   rng.u(4, 8) * (h / 40) ** 0.5, rng.u(2.2, 3.5) * (h / 40) ** 0.5))
    n = lines or max(6, int(h / 2.6))
    grain = Grain()
    for j in range(n):
        y0 = y + h * (j + rng.u(0.2, 0.8)) / n
        amp = rng.u(0.3, 1.4)
        fr = rng.u(0.004, 0.02)
        ph = rng.u(0, 6.3)
        pts = []
        xs = x + rng.u(0, w * 0.3) if rng.chance(0.3) else x
        xe = x + w - (rng.u(0, w * 0.3) if rng.chance(0.3) else 0)
        steps = max(4, int((xe - xs) / 10))
        for k in range(steps + 1):
            px = xs + (xe - xs) * k / steps
            py = y0 + amp * math.sin(px * fr + ph)
            for (kx, ky, krx, kry) in ks:
                dx = (px - kx) / (krx * 3.2)
                dy = py - ky
                push = kry * 2.6 * math.exp(-dx * dx) * math.exp(-(dy * dy) / (kry * kry * 9))
                py += push if dy >= 0 else -push
            pts.append((px, min(max(py, y + 0.8), y + h - 0.8)))
        col = wood['line'] if rng.chance(0.6) else wood['dark']
        grain.add((None, col, round(rng.u(0.5, 1.3), 1), round(rng.u(0.25, 0.55), 2)), smooth_open(pts))
    for _ in range(int(w * h / 60)):
        px, py = rng.u(x + 1, x + w - 3), rng.u(y + 1, y + h - 2)
        grain.add((None, wood['line'], 0.6, 0.25), 'M%s %sh%s' % (f(px), f(py), f(rng.u(2, 7))))
    grain.flush(svg)
    for (kx, ky, krx, kry) in ks:
        svg.ellipse(kx, ky, krx * 1.5, kry * 1.5, wood['dark'], op=0.5)
        svg.ellipse(kx, ky, krx, kry, wood['line'], op=0.8)
        svg.ellipse(kx - krx * 0.2, ky - kry * 0.2, krx * 0.45, kry * 0.4, shade(wood['base'], -0.1), op=0.7)
    if bevel:
        svg.rect(x, y, w, 1.5, '#ffffff', op=0.25)
        svg.rect(x, y + h - 2, w, 2, '#000000', op=edge_dark)
        svg.rect(x, y, 1.5, h, '#ffffff', op=0.15)
        svg.rect(x + w - 1.5, y, 1.5, h, '#000000', op=edge_dark)


def nail(svg, x, y, r=3.0):
    svg.ellipse(x + r * 0.35, y + r * 0.45, r, r, '#000000', op=0.45)
    svg.ellipse(x, y, r, r, svg.rad([(0, '#d8d8d0'), (0.35, '#8a8a84'), (1, '#2a2a28')], 0.5, 0.5, 0.5, 0.35, 0.3))


def parchment(svg, rng, d, x, y, w, h, base='#e8d5a4', edge='#a8834a', stains=4, fibres=1.0):
    """Paper face for the outline d lying inside the box (x, y, w, h)."""
    svg.path(d, fill=base)
    svg.path(d, fill=svg.rad([(0, '#fff6dc', 0.55), (0.6, '#fff6dc', 0), (0.85, edge, 0.35), (1, edge, 0.75)],
                             0.5, 0.5, 0.7))
    g = Grain()
    for _ in range(stains):
        rx, ry = rng.u(w * 0.04, w * 0.12), rng.u(h * 0.05, h * 0.14)
        cx, cy = rng.u(x + rx + 4, x + w - rx - 4), rng.u(y + ry + 4, y + h - ry - 4)
        g.add(('#8a6a35', None, None, 0.08), smooth_closed(blob_pts(rng, cx, cy, rx, ry, 9, 0.3)))
        g.add((None, '#8a6a35', 0.6, 0.12), smooth_closed(blob_pts(rng, cx, cy, rx * 1.05, ry * 1.05, 9, 0.15)))
    for _ in range(int(w * h / 90 * fibres)):
        px, py = rng.u(x + 4, x + w - 6), rng.u(y + 4, y + h - 6)
        a = rng.u(0, 6.3)
        L = rng.u(1, 4)
        g.add((None, '#7a5a2a', 0.4, 0.22), 'M%s %sl%s %s' % (f(px), f(py), f(math.cos(a) * L), f(math.sin(a) * L)))
    g.flush(svg)


# ---------------------------------------------------------------- balloons

BALLOON = {
    'red':   {'base': '#d8261f', 'light': '#ff8a70', 'dark': '#7a0d0a', 'edge': '#4f0705'},
    'blue':  {'base': '#2456d6', 'light': '#8fb4ff', 'dark': '#0d2470', 'edge': '#08164a'},
    'green': {'base': '#25a832', 'light': '#9af08a', 'dark': '#0d5a16', 'edge': '#063a0c'},
}


def balloon_mark(col, x=276, y=252, r=70):
    """The sign printed on a game balloon, so a colour-blind player can tell
    red from green: a heart on red, a clover on green, a star on blue."""
    if col == 'red':
        return ('M{0} {1}C{2} {3} {4} {5} {0} {6}C{7} {5} {8} {3} {0} {1}Z'
                .format(f(x), f(y + 0.95 * r), f(x - 1.35 * r), f(y + 0.05 * r), f(x - 1.05 * r),
                        f(y - 1.05 * r), f(y - 0.4 * r), f(x + 1.05 * r), f(x + 1.35 * r)))
    if col == 'blue':
        pts = []
        for k in range(10):
            a = -math.pi / 2 + k * math.pi / 5
            rr = r * (1.12 if k % 2 == 0 else 0.47)
            pts.append((x + rr * math.cos(a), y + 0.06 * r + rr * math.sin(a)))
        return poly(pts)
    if col == 'green':
        d = ''
        for a in (-90, 30, 150):
            t = math.radians(a)
            d += dot(x + 0.5 * r * math.cos(t), y - 0.1 * r + 0.5 * r * math.sin(t), 0.5 * r)
        # the stalk, as a thin wedge so the whole sign is one filled shape
        return d + poly([(x - 0.1 * r, y + 0.2 * r), (x + 0.1 * r, y + 0.2 * r),
                         (x + 0.45 * r, y + 1.05 * r), (x + 0.3 * r, y + 1.1 * r)])
    return ''


def balloon(svg, cx, top, s, col, string=True, rng=None, mark=False):
    """A balloon whose body spans 'top' to top+432*s, centred on cx, with a
    knot below and a short curl of string.  Everything in one local frame
    of a 512 px balloon, scaled by s.  'mark' prints the balloon's sign."""
    c = BALLOON[col] if isinstance(col, str) else col
    svg.open('translate(%s %s) scale(%s)' % (f(cx - 256 * s), f(top - 24 * s), ('%.4f' % s).rstrip('0').rstrip('.')))
    bodyd = ('M256 24C372 24 462 104 462 214C462 326 352 418 270 446L242 446'
             'C160 418 50 326 50 214C50 104 140 24 256 24Z')
    if string:
        svg.path('M256 480C246 490 266 498 256 506C249 512 260 516 258 520', stroke=c['edge'], sw=6)
    # knot: a flared tie under the body, big enough to read in a 49 px cell
    svg.path('M226 482Q256 432 286 482Q256 494 226 482Z', fill=c['dark'], stroke=c['edge'], sw=5)
    svg.path('M238 444L274 444L265 466L247 466Z', fill=c['dark'], stroke=c['edge'], sw=4)
    svg.path(bodyd, fill=svg.rad([(0, c['light']), (0.25, shade(c['base'], 0.12)), (0.62, c['base']),
                                  (0.9, c['dark']), (1, c['edge'])],
                                 '256', '214', '250', '200', '140', user=True))
    # light bounced back from below, the way a real balloon glows at its belly
    svg.path('M120 300C170 390 250 425 300 420C360 400 420 340 445 270C420 360 330 430 262 440'
             'C200 428 140 380 120 300Z', fill=shade(c['base'], 0.25), op=0.35)
    svg.path(bodyd, stroke=c['edge'], sw=7)
    if mark and isinstance(col, str):
        # printed on the rubber: under the sheen, with a thin dark rim so it reads in a small cell
        sign = balloon_mark(col)
        svg.path(sign, fill=c['dark'], op=0.5, extra=' transform="translate(5 8)"')
        svg.path(sign, fill=c['edge'], stroke=c['edge'], sw=12, op=0.7)
        svg.path(sign, fill='#fff8ec', op=0.95)
    # sheen: a soft crescent and a sharp glint
    svg.path('M118 196C112 122 170 66 246 56C196 84 158 128 152 196C150 230 126 236 118 196Z',
             fill='#ffffff', op=0.75)
    svg.ellipse(196, 92, 26, 14, '#ffffff', op=0.9, extra=' transform="rotate(-32 196 92)"')
    svg.ellipse(150, 246, 8, 14, '#ffffff', op=0.35, extra=' transform="rotate(-12 150 246)"')
    svg.close()


# ---------------------------------------------------------------- brush capitals

# Capitals for headings, drawn as single brush strokes in a box 10 units high.
# Every heading keeps the same hand whatever fonts the player has, and each
# letter gets its own small tilt and bounce, as painted on a wall.
CAPS = {
    'А': (7, 'M0 10L3.5 0L7 10M1.4 6.6H5.6'),
    'В': (5.6, 'M0 10V0H2.8C4.3 0 5.1 0.9 5.1 2.3C5.1 3.7 4.2 4.7 2.6 4.7H0M2.6 4.7C4.6 4.7 5.6 5.8 5.6 7.3'
               'C5.6 9 4.5 10 2.8 10H0'),
    'Г': (4.4, 'M0 10V0H4.4'),
    'Е': (5.4, 'M5.4 0H0V10H5.4M0 5H4.4'),
    'З': (5.6, 'M0.2 1.3C0.9 0.4 1.9 0 3 0C4.5 0 5.3 1 5.3 2.5C5.3 3.9 4.2 4.8 2.4 4.8C4.4 4.8 5.6 5.9 5.6 7.4'
               'C5.6 9 4.4 10 2.8 10C1.6 10 0.6 9.6 0 8.7'),
    'И': (6, 'M0 0V10L6 0V10'),
    'І': (1, 'M0.5 0V10'),
    'Й': (6, 'M0 0V10L6 0V10M1.8 -2.4Q3 -0.8 4.2 -2.4'),
    'К': (6, 'M0 0V10M5.8 0L0.3 5.6M2.1 3.9L6 10'),
    'Л': (6, 'M0 10C1.3 10 1.9 9 2.1 7.4L2.6 0H6V10'),
    'М': (8, 'M0 10L0.3 0L4 7L7.7 0L8 10'),
    'Н': (6, 'M0 0V10M6 0V10M0 5H6'),
    'О': (7, 'M3.5 0C1.2 0 0 2.4 0 5C0 7.6 1.2 10 3.5 10C5.8 10 7 7.6 7 5C7 2.4 5.8 0 3.5 0Z'),
    'П': (6, 'M0 10V0H6V10'),
    'Р': (5.4, 'M0 10V0H3C4.6 0 5.4 1 5.4 2.6C5.4 4.2 4.6 5.2 3 5.2H0'),
    'У': (6.4, 'M0 0L3.3 6.4M6.4 0L2.9 8.5C2.4 9.6 1.6 10 0.4 9.8'),
    'Ц': (6.6, 'M0 0V10H6V0M6 10L6.6 12.3'),
    'Ч': (5.6, 'M0 0V3C0 5 1.2 5.8 3 5.8C4 5.8 5 5.4 5.6 4.8M5.6 0V10'),
    'Ш': (8, 'M0 0V10H8V0M4 0V10'),
    'Щ': (8.6, 'M0 0V10H8V0M4 0V10M8 10L8.6 12.3'),
    'Я': (5.6, 'M5.6 10V0H2.6C1 0 0 1 0 2.6C0 4.2 1 5.2 2.6 5.2H5.6M2.9 5.2L0 10'),
    '!': (1, 'M0.5 0L0.5 6.6M0.5 9.6V9.7'),
    ':': (1, 'M0.5 3.4V3.5M0.5 9.6V9.7'),
    ' ': (3.2, ''),
}
GAP = 1.9
# Г leaves a hollow under its arm: the next letter tucks in, most of all
# an А, whose slope fits under the arm.
KERN = {('Г', 'А'): -2.6, ('Г', 'Л'): -1.0}


def advance(s, k):
    """Advance after letter k of s, in tenths of the cap height."""
    w = CAPS[s[k]][0]
    if k + 1 < len(s):
        w += GAP + KERN.get((s[k], s[k + 1]), 0)
    return w


def caps_width(s, cap):
    u = cap / 10.0
    return sum(advance(s, k) for k in range(len(s))) * u


def caps(svg, rng, cx, base, s, cap, fill, outline=None, ow=2.5, weight=1.5, drips=0, shadow=True, sheen=True):
    """Brush capitals centred on cx with the baseline at 'base'; cap = letter height in px.
    weight is the stroke in tenths of the cap height."""
    u = cap / 10.0
    x = cx - caps_width(s, cap) / 2
    placed = []
    for at, ch in enumerate(s):
        w, d = CAPS[ch]
        if d:
            rot = rng.u(-3.5, 3.5)
            dy = rng.u(-0.04, 0.04) * cap
            k = 1 + rng.u(-0.04, 0.04)
            tf = 'translate(%s %s) rotate(%s %s 5) scale(%s)' % (
                f(x), f(base - cap + dy), '%.1f' % rot, f(w / 2), ('%.3f' % (u * k)).rstrip('0'))
            placed.append((tf, d, w))
        x += advance(s, at) * u
    layers = []
    if shadow:
        layers.append(('#000000', weight + 2 * ow / u if outline else weight, 0.5, (2, 3)))
    if outline:
        layers.append((outline, weight + 2 * ow / u, None, None))
    layers.append((fill, weight, None, None))
    for col, sw, op, off in layers:
        svg.open('translate(%s %s)' % off if off else None, op)
        for tf, d, w in placed:
            svg.add('<path transform="%s" d="%s" fill="none" stroke="%s" stroke-width="%s" '
                    'stroke-linecap="round" stroke-linejoin="round"/>' % (tf, d, col, '%.2f' % sw))
        svg.close()
    # paint runs: a few drops slide down from the letters
    xs = cx - caps_width(s, cap) / 2
    for _ in range(drips):
        px = rng.u(xs + cap * 0.2, xs + caps_width(s, cap) - cap * 0.2)
        L = rng.u(0.25, 0.6) * cap
        svg.path('M%s %sv%s' % (f(px), f(base - weight * u * 0.5), f(L)), stroke=fill,
                 sw=weight * u * rng.u(0.35, 0.55))
        svg.ellipse(px, base + L - weight * u * 0.5, weight * u * 0.4, weight * u * 0.5, fill)
    if not sheen:
        return
    # a lighter touch along the top of each stroke makes it look wet
    svg.open('translate(%s %s)' % (f(-u * 0.25), f(-u * 0.3)), 0.35)
    for tf, d, w in placed:
        svg.add('<path transform="%s" d="%s" fill="none" stroke="#ffffff" stroke-width="%s" '
                'stroke-linecap="round" stroke-linejoin="round"/>' % (tf, d, '%.2f' % (weight * 0.3)))
    svg.close()


# ---------------------------------------------------------------- font metrics

# Where the lettering fonts live on Debian; only the art scripts read them, to
# wrap lines and to fit underlines to the words.
FONT_FILES = {
    (HAND, False): '/usr/share/fonts/truetype/sjfonts/SteveHand.ttf',
    (SERIF, False): '/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf',
    (SERIF, True): '/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf',
    (SANS, False): '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf',
    (SANS, True): '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf',
}
_ADVANCES = {}


def _advances(family, bold):
    """Advance widths by character, in ems, read from the font's cmap and hmtx tables."""
    key = (family, bool(bold))
    if key in _ADVANCES:
        return _ADVANCES[key]
    import struct
    with open(FONT_FILES[key], 'rb') as fh:
        data = fh.read()
    tables = {}
    for k in range(struct.unpack('>H', data[4:6])[0]):
        tag, _, off, length = struct.unpack('>4sIII', data[12 + 16 * k:28 + 16 * k])
        tables[tag.decode('latin-1')] = off
    em = struct.unpack('>H', data[tables['head'] + 18:tables['head'] + 20])[0]
    metrics = struct.unpack('>H', data[tables['hhea'] + 34:tables['hhea'] + 36])[0]
    hmtx = tables['hmtx']
    widths = [struct.unpack('>H', data[hmtx + 4 * g:hmtx + 4 * g + 2])[0] for g in range(metrics)]
    cmap = tables['cmap']
    glyph_of = {}
    for k in range(struct.unpack('>H', data[cmap + 2:cmap + 4])[0]):
        plat, enc, off = struct.unpack('>HHI', data[cmap + 4 + 8 * k:cmap + 12 + 8 * k])
        sub = cmap + off
        if plat != 3 or enc != 1 or struct.unpack('>H', data[sub:sub + 2])[0] != 4:
            continue
        segs = struct.unpack('>H', data[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack('>%dH' % segs, data[sub + 14:sub + 14 + 2 * segs])
        p = sub + 16 + 2 * segs
        starts = struct.unpack('>%dH' % segs, data[p:p + 2 * segs])
        deltas = struct.unpack('>%dh' % segs, data[p + 2 * segs:p + 4 * segs])
        ro_at = p + 4 * segs
        ros = struct.unpack('>%dH' % segs, data[ro_at:ro_at + 2 * segs])
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xffff:
                    continue
                if ros[s] == 0:
                    g = (c + deltas[s]) & 0xffff
                else:
                    at = ro_at + 2 * s + ros[s] + 2 * (c - starts[s])
                    g = struct.unpack('>H', data[at:at + 2])[0]
                    if g:
                        g = (g + deltas[s]) & 0xffff
                if g:
                    glyph_of[c] = g
        break
    adv = {chr(c): widths[min(g, metrics - 1)] / em for c, g in glyph_of.items()}
    _ADVANCES[key] = adv
    return adv


def has_glyph(s, family=HAND, bold=False):
    adv = _advances(family, bold)
    return all(c in adv for c in s)


def text_width(s, size, family=HAND, bold=False):
    """Width of a line as the font advances it (no kerning), in px."""
    adv = _advances(family, bold)
    return sum(adv.get(c, 0.55) for c in s) * size
