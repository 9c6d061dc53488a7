"""Pictures of the game window: the barred window in the wall, the balloons,
the plank, the scroll, the two wall decorations and the application icon."""

import math

from kit import (Svg, Rng, Grain, f, poly, smooth_closed, smooth_open, rough_rect_pts, blob_pts,
                 speck, dot, shade, mix, jitter, rims, stone_wall, stone_block, stone_texture, wood_board,
                 nail, parchment, balloon, BALLOON, STONE, MORTAR, WOOD, HAND)

# Board geometry of the game window, in window pixels.  A cell (x, y) with
# x = 1..6, y = 1..5 has its top-left corner at ((990x+2200)/15, (955y+1100)/15)
# and is 740/15 px square; the bars fill the gaps between cells exactly.
CELL = 740 / 15


def cell_left(x):
    return (x * 990 + 2200) / 15


def cell_top(y):
    return (y * 955 + 1100) / 15


GX0, GX1 = cell_left(1), cell_left(6) + CELL      # 212.67 .. 592
GY0, GY1 = cell_top(1), cell_top(5) + CELL        # 137 .. 441
FX0, FX1, FY0, FY1 = 200, 605, 125, 455           # outside of the iron frame


def iron_grads(svg):
    v = svg.lin([(0, '#14171b'), (0.2, '#4c535b'), (0.38, '#a9b1b9'), (0.5, '#6d757d'),
                 (0.8, '#2e3338'), (1, '#101215')], 0, 0, 1, 0)
    h = svg.lin([(0, '#9aa2aa'), (0.22, '#646b73'), (0.7, '#3a4046'), (1, '#15181b')])
    return v, h


def rust(svg, rng, x, y, w, h, n):
    g = Grain()
    for _ in range(n):
        rx, ry = rng.u(1, min(4, w / 3)), rng.u(1, min(5, h / 3))
        cx, cy = rng.u(x + rx + 1, x + w - rx - 1), rng.u(y + ry + 1, y + h - ry - 1)
        g.add(('#7b3f1d', None, None, 0.45), smooth_closed(blob_pts(rng, cx, cy, rx, ry, 6, 0.35)))
        if rng.chance(0.5):
            g.add(('#b5652e', None, None, 0.35), dot(cx + rng.u(-1, 1), cy + rng.u(-1, 1), rng.u(0.4, 1.1)))
    g.flush(svg)


def rivet(svg, x, y, r, url):
    svg.ellipse(x + r * 0.3, y + r * 0.45, r, r, '#000000', op=0.5)
    svg.ellipse(x, y, r, r, url)


def dusk_sky(svg, rng, x0, y0, x1, y1, moon=None, stars=40, hills=True):
    sky = svg.lin([(0, '#141a3a'), (0.35, '#3b2f63'), (0.62, '#8a4a78'), (0.82, '#d77a6a'), (1, '#f2b06a')],
                  0, y0, 0, y1, user=True)
    svg.rect(x0, y0, x1 - x0, y1 - y0, sky)
    g = Grain()
    for _ in range(stars):
        sx, sy = rng.u(x0 + 2, x1 - 2), y0 + (y1 - y0) * rng.u(0, 0.45) ** 1.4
        r = rng.u(0.5, 1.3)
        g.add(('#fff8e0', None, None, round(rng.u(0.5, 0.95), 2)), dot(sx, sy, r))
    g.flush(svg)
    if moon:
        mx, my, mr = moon
        svg.ellipse(mx, my, mr, mr, '#fbefc4')
        svg.ellipse(mx + mr * 0.45, my - mr * 0.25, mr * 0.92, mr * 0.92, sky)
        # the glow goes last, so the dark side of the moon shows faintly too
        svg.ellipse(mx, my, mr * 2.2, mr * 2.2, svg.rad([(0, '#fff2c0', 0.3), (1, '#fff2c0', 0)]))
    # long thin clouds catching the last light
    for _ in range(5):
        cy = rng.u(y0 + (y1 - y0) * 0.35, y0 + (y1 - y0) * 0.72)
        cx = rng.u(x0 + 30, x1 - 30)
        rx = rng.u(40, 90)
        pts = blob_pts(rng, cx, cy, rx, rng.u(3, 6), 10, 0.25)
        pts = [(min(max(px, x0), x1), py) for px, py in pts]
        svg.path(smooth_closed(pts), fill='#f7b5a0', op=rng.u(0.2, 0.35))
        svg.path(smooth_closed([(px, py + 2.5) for px, py in pts]), fill='#5a2f5f', op=0.15)
    if hills:
        for layer, (col, base, amp) in enumerate([('#6a3c6a', y1 - 38, 14), ('#3a2244', y1 - 20, 12)]):
            pts = [(x0, y1)]
            steps = 24
            ph = rng.u(0, 6)
            for k in range(steps + 1):
                px = x0 + (x1 - x0) * k / steps
                pts.append((px, base - amp * (0.5 + 0.5 * math.sin(px / (40 + 25 * layer) + ph))
                            - rng.u(0, 4)))
            pts.append((x1, y1))
            svg.path(poly(pts), fill=col)
        # a few lit windows of a far village
        g = Grain()
        for _ in range(7):
            wx, wy = rng.u(x0 + 10, x1 - 10), rng.u(y1 - 14, y1 - 6)
            g.add(('#ffd27a', None, None, 0.85), 'M%s %sh1.6v1.6h-1.6z' % (f(wx), f(wy)))
        g.flush(svg)


def bars(svg, rng, x0, y0, x1, y1, xs, ys, vw, hh):
    """Round vertical bars over flat horizontal straps, ends hidden by a frame."""
    vurl, hurl = iron_grads(svg)
    for cy in ys:
        svg.rect(x0, cy - hh / 2, x1 - x0, hh, hurl)
        rust(svg, rng, x0, cy - hh / 2, x1 - x0, hh, 10)
    for cx in xs:
        # shadow of the bar falling on the straps
        for cy in ys:
            svg.rect(cx + vw / 2 - 1, cy - hh / 2 + 1, 4, hh - 1, '#000000', op=0.45)
        svg.rect(cx - vw / 2, y0, vw, y1 - y0, vurl)
        rust(svg, rng, cx - vw / 2, y0, vw, y1 - y0, 6)
    # the bars run through collars riveted to the straps
    rurl = svg.rad([(0, '#dfe4e8'), (0.4, '#7b838b'), (1, '#1a1d21')], 0.5, 0.5, 0.5, 0.35, 0.3)
    for cx in xs:
        for cy in ys:
            svg.rect(cx - vw / 2 - 1.5, cy - hh / 2 + 1.5, vw + 3, hh - 3, hurl, rx=1.5)
            svg.rect(cx - vw / 2 - 1.5, cy - hh / 2 + 1.5, vw + 3, hh - 3, 'none', rx=1.5,
                     stroke='#0c0e10', sw=0.8)
            rivet(svg, cx, cy, 2.4, rurl)
    return rurl


def iron_frame(svg, rng, ox0, oy0, ox1, oy1, ix0, iy0, ix1, iy1, rivets_x, rivets_y):
    """A bevelled iron frame: four mitred sides lit from the top left."""
    sides = [([(ox0, oy0), (ox1, oy0), (ix1, iy0), (ix0, iy0)], '#7f878f'),   # top
             ([(ox0, oy0), (ix0, iy0), (ix0, iy1), (ox0, oy1)], '#5d656c'),   # left
             ([(ox1, oy0), (ox1, oy1), (ix1, iy1), (ix1, iy0)], '#353b41'),   # right
             ([(ox0, oy1), (ix0, iy1), (ix1, iy1), (ox1, oy1)], '#2a2f34')]   # bottom
    for pts, col in sides:
        svg.path(poly(pts), fill=col)
    svg.path(poly(sides[0][0]), fill=svg.lin([(0, '#ffffff', 0.25), (1, '#ffffff', 0)]))
    rust(svg, rng, ox0 + 4, oy0 + 2, ox1 - ox0 - 8, iy0 - oy0 - 3, 14)
    rust(svg, rng, ox0 + 4, iy1 + 1, ox1 - ox0 - 8, oy1 - iy1 - 3, 14)
    rust(svg, rng, ox0 + 2, oy0 + 14, ix0 - ox0 - 3, oy1 - oy0 - 28, 8)
    rust(svg, rng, ix1 + 1, oy0 + 14, ox1 - ix1 - 3, oy1 - oy0 - 28, 8)
    svg.path(poly([(ox0, oy0), (ox1, oy0), (ox1, oy1), (ox0, oy1)]), stroke='#0b0d0f', sw=1.2)
    svg.path(poly([(ix0, iy0), (ix1, iy0), (ix1, iy1), (ix0, iy1)]), stroke='#0b0d0f', sw=1)
    rurl = svg.rad([(0, '#e6eaee'), (0.4, '#818991'), (1, '#1a1d21')], 0.5, 0.5, 0.5, 0.35, 0.3)
    for x in rivets_x:
        rivet(svg, x, (oy0 + iy0) / 2, 2.6, rurl)
        rivet(svg, x, (oy1 + iy1) / 2, 2.6, rurl)
    for y in rivets_y:
        rivet(svg, (ox0 + ix0) / 2, y, 2.6, rurl)
        rivet(svg, (ox1 + ix1) / 2, y, 2.6, rurl)


def make_wall():
    svg = Svg(800, 600, 'Тревонія: вікно з ґратами в кам\'яному мурі')
    rng = Rng(1101)

    def hidden(x, y, w, h):
        return x > 182 and x + w < 623 and y > 92 and y + h < 470

    stone_wall(svg, rng, 0, 0, 800, 600, skip=hidden, moss_below=500)

    # window surround of bigger dressed stones: lintel, jambs and a sill
    svg.rect(168, 84, 470, 406, MORTAR)
    grain, sh, li = Grain(), [], []
    faces = len(svg.parts)
    pal = ['#9a9285', '#a29a8c', '#91897c']
    # lintel: five blocks, the middle one a taller keystone
    xs = [168, 262, 356, 450, 544, 638]
    for k in range(5):
        top = 84 if k != 2 else 80
        stone_block(svg, rng, grain, sh, li, xs[k] + 2, top + 2, xs[k + 1] - xs[k] - 4, 125 - top - 2,
                    jitter(rng, rng.pick(pal), 6), 0.2, jag=0.8, corner=(2, 5))
    # jambs: alternating long and short blocks
    y = 125
    k = 0
    while y < 455:
        hh = min(52 if k % 2 == 0 else 38, 455 - y)
        if hh < 14:
            break
        for x0, x1 in ((168, 200), (605, 638)):
            wext = 10 if k % 2 == 0 else 0
            bx0 = x0 - (wext if x0 == 168 else 0)
            bx1 = x1 + (wext if x1 == 638 else 0)
            stone_block(svg, rng, grain, sh, li, bx0 + 2, y + 2, bx1 - bx0 - 4, hh - 4,
                        jitter(rng, rng.pick(pal), 6), 0.2, jag=0.8, corner=(2, 5))
        y += hh
        k += 1
    # sill: one long projecting slab
    stone_block(svg, rng, grain, sh, li, 158, 456, 490, 26, '#a39b8d', 0.2, jag=0.6, corner=(2, 4),
                cracks=False)
    rims(svg, faces, sh, li, (1.6, 2), (-0.9, -0.9), mix(MORTAR, '#0d0b09', 0.7), mix(MORTAR, '#d8cfc0', 0.5))
    grain.flush(svg)
    # the sill throws a shadow down the wall, rain has streaked it
    svg.rect(158, 482, 492, 10, svg.lin([(0, '#000000', 0.55), (1, '#000000', 0)]))
    g = Grain()
    for _ in range(16):
        sx = rng.u(170, 636)
        L = rng.u(25, 90)
        w = rng.u(2, 6)
        g.add(('#1a1612', None, None, 0.12), 'M%s 484l%s %sl%s 0z' % (f(sx), f(w / 2), f(L), f(w / 2)))
    g.flush(svg)

    # sky behind the bars
    dusk_sky(svg, rng, FX0 + 4, FY0 + 4, FX1 - 4, FY1 - 4, moon=(566, 160, 13), stars=45)
    # the depth of the embrasure darkens the sky's rim a little
    svg.rect(FX0 + 4, FY0 + 4, FX1 - FX0 - 8, 18, svg.lin([(0, '#000000', 0.45), (1, '#000000', 0)]))

    xs = [cell_left(x) + CELL + (cell_left(x + 1) - cell_left(x) - CELL) / 2 for x in range(1, 6)]
    ys = [cell_top(y) + CELL + (cell_top(y + 1) - cell_top(y) - CELL) / 2 for y in range(1, 5)]
    vw = cell_left(2) - cell_left(1) - CELL       # 16.67: a bar fills the whole gap
    hh = cell_top(2) - cell_top(1) - CELL         # 14.33
    bars(svg, rng, FX0 + 4, FY0 + 4, FX1 - 4, FY1 - 4, xs, ys, vw, hh)
    iron_frame(svg, rng, FX0, FY0, FX1, FY1, GX0, GY0, GX1, GY1,
               [FX0 + 6.5] + xs + [FX1 - 6.5], ys)

    # torchlight from the left, darkness in the corners
    svg.rect(0, 0, 800, 600, svg.rad([(0, '#ffb060', 0.12), (1, '#ffb060', 0)], 70, 330, 260, user=True))
    svg.rect(0, 0, 800, 600, svg.rad([(0, '#000000', 0), (0.55, '#000000', 0.05), (1, '#000000', 0.55)],
                                      400, 290, 520, user=True,
                                      transform='translate(400 290) scale(1 0.8) translate(-400 -290)'))
    return svg.save('wall.svg')


def make_balloons():
    out = []
    for col in ('red', 'blue', 'green'):
        svg = Svg(512, 512, {'red': 'Червона кулька', 'blue': 'Синя кулька', 'green': 'Зелена кулька'}[col])
        balloon(svg, 256, 8, 1.0, col, mark=True)
        out.append(svg.save('balloon_%s.svg' % col))
    return out


def make_plank():
    svg = Svg(800, 80, 'Дошка')
    rng = Rng(2202)
    # dark wood: the cream words painted on it read at 4.5:1 even on its lightest streaks
    wood = {'base': '#65401e', 'light': '#7b4f27', 'dark': '#40240d', 'line': '#2a1707'}
    wood_board(svg, rng, 0, 0, 800, 80, wood, knots=3, lines=26)
    # saw cut ends and the nails that hold the plank to the wall
    g = Grain()
    for _ in range(30):
        x = rng.u(0, 800)
        g.add((None, '#1d1006', 0.8, 0.3), 'M%s %sl%s %s' % (f(x), f(rng.u(2, 78)),
                                                          f(rng.u(-6, 6)), f(rng.u(-1, 1))))
    g.flush(svg)
    for x in (14, 786):
        nail(svg, x, 16, 4)
        nail(svg, x, 64, 4)
    return svg.save('plank.svg')


def make_scroll():
    svg = Svg(140, 39, 'Сувій')
    rng = Rng(3303)
    # flat sheet between two rolls; the top and bottom edges sag a little
    top = [(12, 5)] + [(12 + k * 11.6, 5 + 0.9 * math.sin(k * 1.3)) for k in range(1, 10)] + [(128, 5)]
    bot = [(128, 34)] + [(128 - k * 11.6, 34 + 0.9 * math.sin(k * 1.7)) for k in range(1, 10)] + [(12, 34)]
    d = poly(top + bot)
    svg.path(d, fill='#000000', op=0.3, extra=' transform="translate(1 1.5)"')
    parchment(svg, rng, d, 12, 5, 116, 29, stains=2, fibres=0.8)
    for x, flip in ((6, 1), (134, -1)):
        roll = svg.lin([(0, '#6e4f22'), (0.3, '#e9d6a6'), (0.55, '#f8ebc8'), (1, '#7a5a2a')], 0, 0, 1, 0)
        svg.rect(x - 6, 2, 12, 35, roll, rx=4)
        svg.ellipse(x, 3.5, 6, 2.2, '#c7a56a')
        svg.ellipse(x, 3.5, 3.2, 1.1, '#6b4a1e')
        svg.ellipse(x, 35.5, 6, 2.2, '#a5813f')
        svg.rect(x - 6, 2, 12, 35, 'none', rx=4, stroke='#4f3612', sw=0.8)
    return svg.save('scroll.svg')


def make_decor_left():
    """A small framed painting of three balloons, hung on a nail by a cord."""
    svg = Svg(112, 104, 'Картина з кульками')
    rng = Rng(4404)
    svg.path('M56 5L20 28M56 5L92 28', stroke='#3b2a18', sw=1.6)
    nail(svg, 56, 5, 3)
    # shadow on the wall
    svg.rect(14, 28, 92, 74, '#000000', op=0.4, rx=2)
    wood = {'base': '#6e4320', 'light': '#9a6530', 'dark': '#3f230c', 'line': '#2a1707'}
    fx, fy, fw, fh = 10, 24, 92, 74
    b = 10
    svg.rect(fx, fy, fw, fh, '#3f230c')
    for pts, k in (([(fx, fy), (fx + fw, fy), (fx + fw - b, fy + b), (fx + b, fy + b)], 0.25),
                   ([(fx, fy), (fx + b, fy + b), (fx + b, fy + fh - b), (fx, fy + fh)], 0.1),
                   ([(fx + fw, fy), (fx + fw, fy + fh), (fx + fw - b, fy + fh - b), (fx + fw - b, fy + b)], -0.25),
                   ([(fx, fy + fh), (fx + b, fy + fh - b), (fx + fw - b, fy + fh - b), (fx + fw, fy + fh)], -0.4)):
        svg.path(poly(pts), fill=shade(wood['light'], k) if k > 0 else shade(wood['base'], k))
    g = Grain()
    for _ in range(60):
        px, py = rng.u(fx + 1, fx + fw - 5), rng.u(fy + 1, fy + b - 1) if rng.chance(0.5) else rng.u(fy + fh - b + 1, fy + fh - 1)
        g.add((None, wood['line'], 0.5, 0.35), 'M%s %sh%s' % (f(px), f(py), f(rng.u(2, 5))))
    g.flush(svg)
    ix, iy, iw, ih = fx + b, fy + b, fw - 2 * b, fh - 2 * b
    svg.rect(ix, iy, iw, ih, svg.lin([(0, '#5b79b8'), (0.6, '#b8c7dc'), (1, '#e8d9a8')]))
    # painted hills and a few brush strokes of cloud
    svg.path('M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ' % (f(ix), f(iy + ih - 12), f(ix + 20), f(iy + ih - 24),
                                                      f(ix + 40), f(iy + ih - 14), f(ix + 58), f(iy + ih - 6),
                                                      f(ix + iw), f(iy + ih - 16), f(ix + iw), f(iy + ih)) +
             'L%s %sZ' % (f(ix), f(iy + ih)), fill='#5d7f3a')
    svg.path('M%s %sq8 -4 16 0' % (f(ix + 6), f(iy + 12)), stroke='#ffffff', sw=1.5, op=0.7)
    for (cx, cy, s, col) in ((ix + 17, iy + 11, 0.036, 'red'), (ix + 36, iy + 5, 0.042, 'blue'), (ix + 55, iy + 13, 0.034, 'green')):
        balloon(svg, cx, cy, s, col)
    svg.rect(ix, iy, iw, ih, 'none', stroke='#1e1206', sw=1)
    # varnish glare
    svg.path(poly([(ix, iy), (ix + 26, iy), (ix, iy + 30)]), fill='#ffffff', op=0.12)
    return svg.save('decor_left.svg')


def make_decor_right():
    """A wooden board with the prisoner's chalk tally of days."""
    svg = Svg(104, 72, 'Дощечка з рахунком днів')
    rng = Rng(5505)
    svg.path('M52 4L14 20M52 4L90 20', stroke='#3b2a18', sw=1.6)
    nail(svg, 52, 4, 3)
    svg.rect(8, 20, 92, 50, '#000000', op=0.4, rx=3)
    wood = {'base': '#5b3b1e', 'light': '#7a5229', 'dark': '#35200c', 'line': '#22130a'}
    wood_board(svg, rng, 6, 17, 92, 24, wood, knots=1, lines=9)
    wood_board(svg, rng, 6, 42, 92, 24, wood, knots=0, lines=9)
    nail(svg, 12, 29, 2)
    nail(svg, 92, 29, 2)
    nail(svg, 12, 54, 2)
    nail(svg, 92, 54, 2)
    # chalk: groups of four crossed by a fifth, a wobbly hand
    chalk = Grain()
    x = 20
    y = 24
    for grp in range(6):
        if grp == 3:
            x, y = 20, 49
        n = 4 if grp < 5 else 3
        for k in range(n):
            px = x + k * 4.2 + rng.u(-0.5, 0.5)
            chalk.add((None, '#efeee6', 1.4, 0.85), 'M%s %sl%s %s' % (f(px), f(y + rng.u(-0.5, 0.5)),
                                                                    f(rng.u(-0.8, 0.8)), f(rng.u(11, 13))))
        if n == 4:
            chalk.add((None, '#efeee6', 1.3, 0.85), 'M%s %sL%s %s' % (f(x - 2), f(y + 10 + rng.u(-1, 1)),
                                                                    f(x + 15), f(y + 2 + rng.u(-1, 1))))
        x += 24
    chalk.flush(svg)
    # chalk dust
    g = Grain()
    for _ in range(40):
        g.add(('#ffffff', None, None, 0.25), dot(rng.u(16, 90), rng.u(22, 64), rng.u(0.3, 0.7)))
    g.flush(svg)
    return svg.save('decor_right.svg')


def make_icon():
    svg = Svg(256, 256, 'Тревонія')
    rng = Rng(6606)
    # stone tile with rounded corners: a small window in a wall
    svg.rect(4, 6, 248, 248, '#000000', op=0.35, rx=36)
    svg.rect(0, 0, 248, 248, '#7b7468', rx=36)
    svg.rect(0, 0, 248, 248, svg.lin([(0, '#ffffff', 0.25), (0.5, '#ffffff', 0), (1, '#000000', 0.35)]), rx=36)
    g = Grain()
    for _ in range(700):
        px, py = rng.u(14, 234), rng.u(14, 234)
        if 38 < px < 210 and 38 < py < 210:
            continue
        g.add(('#1e1a16', None, None, 0.3) if rng.chance(0.55) else ('#ffffff', None, None, 0.2),
              speck(rng, px, py, rng.u(1, 2.6)))
    g.flush(svg)
    # mortar lines of the surrounding blocks
    svg.path('M0 80H38M210 80H248M0 168H38M210 168H248M80 0V38M168 0V38M80 210V248M168 210V248',
             stroke='#2f2a25', sw=3, op=0.8)
    dusk_sky(svg, rng, 38, 38, 210, 210, moon=(180, 66, 9), stars=18, hills=False)
    balloon(svg, 124, 54, 0.30, 'red')
    vurl, hurl = iron_grads(svg)
    for cx in (81, 124, 167):
        svg.rect(cx + 5, 38, 4, 172, '#000000', op=0.35)
        svg.rect(cx - 7, 38, 14, 172, vurl)
    svg.rect(38, 117, 172, 14, hurl)
    rurl = svg.rad([(0, '#dfe4e8'), (0.4, '#7b838b'), (1, '#1a1d21')], 0.5, 0.5, 0.5, 0.35, 0.3)
    for cx in (81, 124, 167):
        svg.rect(cx - 9, 118.5, 18, 11, hurl, rx=2)
        rivet(svg, cx, 124, 3, rurl)
    iron_frame(svg, rng, 28, 28, 220, 220, 38, 38, 210, 210, [33, 81, 124, 167, 215], [124])
    return svg.save('icon.svg')


def make_glow():
    """Warm light behind the selected balloon, with a thin gold ring just
    outside the balloon's body, so the choice shows even between shakes."""
    svg = Svg(100, 100, 'Світло під вибраною кулькою')
    svg.ellipse(50, 50, 50, 50, svg.rad([(0, '#fff6c8', 1), (0.5, '#ffe070', 0.9), (0.68, '#ffc030', 0.6),
                                         (0.85, '#ff9a00', 0.22), (1, '#ff9a00', 0)]))
    svg.ellipse(50, 50, 33, 33, 'none', stroke='#ffd040', sw=7, op=0.5)
    svg.ellipse(50, 50, 33, 33, 'none', stroke='#fff6c8', sw=2.6)
    return svg.save('glow.svg')


def make_pops():
    """The last frame of a burst: a flash, rays, and rags of the balloon's rubber."""
    for k, col in enumerate(('red', 'blue', 'green')):
        c = BALLOON[col]
        svg = Svg(100, 100, 'Лусне кулька')
        rng = Rng(5500 + k)
        svg.ellipse(50, 50, 30, 30, svg.rad([(0, '#ffffff', 0.95), (0.5, '#fff2c0', 0.6), (1, '#fff2c0', 0)]))
        rays = ''
        for j in range(12):
            a = 2 * math.pi * j / 12 + rng.u(-0.12, 0.12)
            r0, r1 = (16, 46) if j % 2 == 0 else (20, 36)
            rays += 'M%s %sL%s %s' % (f(50 + r0 * math.cos(a)), f(50 + r0 * math.sin(a)),
                                      f(50 + r1 * math.cos(a)), f(50 + r1 * math.sin(a)))
        svg.path(rays, stroke='#8a5a00', sw=5, op=0.35)
        svg.path(rays, stroke='#fff6d0', sw=3)
        for j in range(7):
            a = 2 * math.pi * (j + 0.5) / 7 + rng.u(-0.2, 0.2)
            r = rng.u(24, 34)
            cx, cy = 50 + r * math.cos(a), 50 + r * math.sin(a)
            rag = smooth_closed(blob_pts(rng, cx, cy, rng.u(4, 7), rng.u(2, 3.5), 7, 0.4, rot=a + 1.2))
            svg.path(rag, fill=c['base'], stroke=c['edge'], sw=1.2)
        for (sx, sy, sr) in ((24, 22, 5), (78, 30, 4), (70, 80, 5), (20, 72, 3.5)):
            svg.path('M%s %sL%s %sL%s %sL%s %sZ' % (f(sx), f(sy - sr), f(sx + sr * 0.3), f(sy), f(sx), f(sy + sr),
                                                  f(sx - sr * 0.3), f(sy)), fill='#ffffff')
            svg.path('M%s %sL%s %sL%s %sL%s %sZ' % (f(sx - sr), f(sy), f(sx), f(sy - sr * 0.3), f(sx + sr), f(sy),
                                                  f(sx), f(sy + sr * 0.3)), fill='#ffffff')
        svg.save('pop_%s.svg' % col)


def main():
    make_glow()
    make_pops()
    make_balloons()
    make_wall()
    make_plank()
    make_scroll()
    make_decor_left()
    make_decor_right()
    make_icon()


if __name__ == '__main__':
    main()
