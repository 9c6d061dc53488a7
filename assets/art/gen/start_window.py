"""Pictures of the start window: the title background, the stone buttons and
the three prompts."""

from kit import (SERIF, Svg, Rng, Grain, f, poly, smooth_closed, smooth_open, rough_rect_pts, speck, dot,
                 shade, jitter, stone_wall, wood_board, nail, balloon, HAND)

# Width of the wide button slabs, in pixels.
WIDE = 150

DARK_STONE = ['#6b655c', '#625d55', '#716a60', '#5d5850', '#686157', '#57534c']


def chain(svg, x0, y0, x1, y1, link=7.0):
    """Iron chain: alternating face-on and edge-on links."""
    import math
    L = math.hypot(x1 - x0, y1 - y0)
    n = max(1, int(L / link))
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    for k in range(n):
        t = (k + 0.5) / n
        cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if k % 2 == 0:
            svg.ellipse(cx, cy, link * 0.62, link * 0.36, 'none', stroke='#1b1d20', sw=2.6,
                        extra=' transform="rotate(%s %s %s)"' % (f(ang), f(cx), f(cy)))
            svg.ellipse(cx, cy, link * 0.62, link * 0.36, 'none', stroke='#8a9096', sw=1.2,
                        extra=' transform="rotate(%s %s %s)"' % (f(ang), f(cx), f(cy)))
        else:
            svg.ellipse(cx, cy, link * 0.62, 1.3, '#6d737a', stroke='#1b1d20', sw=0.8,
                        extra=' transform="rotate(%s %s %s)"' % (f(ang), f(cx), f(cy)))


def make_title():
    svg = Svg(506, 380, 'Тревонія: заставка')
    rng = Rng(7707)
    stone_wall(svg, rng, 0, 0, 506, 380, course=(30, 44), width=(40, 90), palette=DARK_STONE, density=0.8)
    # the lower half stays dark and quiet: prompts and buttons go there
    svg.rect(0, 0, 506, 380, svg.lin([(0, '#000000', 0.15), (0.42, '#000000', 0.25), (0.55, '#000000', 0.5),
                                      (1, '#000000', 0.62)]))
    svg.rect(0, 0, 506, 380, svg.rad([(0, '#000000', 0), (0.7, '#000000', 0.1), (1, '#000000', 0.5)],
                                      253, 190, 330, user=True,
                                      transform='translate(253 190) scale(1 0.78) translate(-253 -190)'))
    # warm light over the sign
    svg.rect(0, 0, 506, 230, svg.rad([(0, '#ffc070', 0.22), (1, '#ffc070', 0)], 253, 120, 240, user=True,
                                      transform='translate(253 120) scale(1 0.55) translate(-253 -120)'))

    # three balloons lift the sign by strings
    sx0, sy0, sw, sh = 58, 86, 390, 92
    anchors = [(sx0 + 40, sy0 + 2), (253, sy0 + 2), (sx0 + sw - 40, sy0 + 2)]
    tops = [(104, 8, 0.13, 'red'), (253, 2, 0.14, 'blue'), (402, 10, 0.13, 'green')]
    for (bx, by, s, col), (ax, ay) in zip(tops, anchors):
        knot_y = by + (474 - 24) * s
        mid = ((bx + ax) / 2 + 5, (knot_y + ay) / 2)
        svg.path(smooth_open([(bx, knot_y), mid, (ax, ay)]), stroke='#e8e0d0', sw=1.1, op=0.9)
    for bx, by, s, col in tops:
        balloon(svg, bx, by, s, col, string=False)

    # the sign: two boards held by iron straps
    svg.rect(sx0 + 4, sy0 + 6, sw, sh, '#000000', op=0.55, rx=3)
    wood = {'base': '#6e4522', 'light': '#91602f', 'dark': '#3f240d', 'line': '#2a1707'}
    wood_board(svg, rng, sx0, sy0, sw, sh / 2, wood, knots=2, lines=14)
    wood_board(svg, rng, sx0, sy0 + sh / 2, sw, sh / 2, wood, knots=1, lines=14)
    for x in (sx0 + 6, sx0 + sw - 18):
        svg.rect(x, sy0 - 1, 12, sh + 2, '#2c3035')
        svg.rect(x, sy0 - 1, 4, sh + 2, '#5d646b')
        for y in (sy0 + 10, sy0 + sh / 2, sy0 + sh - 10):
            nail(svg, x + 6, y, 2.2)
    for x in (sx0 + 40, 253, sx0 + sw - 40):
        svg.ellipse(x, sy0 + 2, 4, 4, 'none', stroke='#2c3035', sw=2)

    # the name, painted in gold with a dark rim so it reads from across the room
    svg.text(253, sy0 + 65, 'Тревонія', 56, '#f2c04a', family=SERIF, weight='bold', outline='#241303', ow=3.5,
             shadow='#000000', sdx=3, sdy=4, sop=0.6)
    # a paler second coat, a little up and left, leaves a darker edge below
    svg.text(252.2, sy0 + 63.8, 'Тревонія', 56, '#ffe7a0', family=SERIF, weight='bold', op=0.85)
    return svg.save('title.svg')


def slab(svg, rng, lit, w=81):
    """The stone face of a button inside w x 33, leaving 3 px for the glow."""
    pts = rough_rect_pts(rng, 3, 3, w - 6, 27, 0.5, (3, 5), step=10)
    d = smooth_closed(pts)
    if lit:
        for sw, op in ((6, 0.18), (4, 0.3), (2.4, 0.55)):
            svg.path(d, stroke='#ffcf5a', sw=sw, op=op)
    else:
        svg.path(d, fill='#000000', op=0.55, extra=' transform="translate(1 1.5)"')
    # light enough stone that the carved word reads at 4.5:1 where it is cut
    top, bot = ('#d6cebe', '#968d7f') if lit else ('#b5ae9f', '#7c766b')
    svg.path(d, fill=svg.lin([(0, top), (1, bot)]))
    g = Grain()
    for _ in range(110 * (w - 6) // 75):
        px, py = rng.u(6, w - 6), rng.u(6, 27)
        g.add(('#1e1a16', None, None, 0.35) if rng.chance(0.55) else ('#ffffff', None, None, 0.25),
              speck(rng, px, py, rng.u(0.5, 1.3)))
    g.flush(svg)
    # bevel: lit top and left, shadowed bottom and right
    svg.path('M5 28.5L5 7Q5 4.5 7.5 4.5L%s 4.5' % f(w - 7), stroke='#ffffff', sw=1.2, op=0.5 if lit else 0.35)
    svg.path('M%s 7L%s 26Q%s 28.5 %s 28.5L7 28.5' % (f(w - 4.5), f(w - 4.5), f(w - 4.5), f(w - 7)),
             stroke='#000000', sw=1.2, op=0.4)
    svg.path(d, stroke='#ffe08a' if lit else '#2a2520', sw=1.1 if lit else 0.9)


def carve_text(svg, s, lit, size=17, w=81):
    # carved letters: a pale lower lip, a dark cut
    svg.text(w / 2, 23.3, s, size, '#ffffff', family=SERIF, weight='bold', op=0.5 if lit else 0.35)
    svg.text(w / 2, 22.3, s, size, '#2a1d12' if lit else '#231d18', family=SERIF, weight='bold')


def make_buttons():
    specs = [('yes', 'Так', 'Кнопка «Так»'), ('no', 'Ні', 'Кнопка «Ні»'), ('next', 'Далі', 'Кнопка «Далі»'),
             ('back', None, 'Кнопка «Назад»'), ('delete', None, 'Кнопка «Вилучити»')]
    for k, (name, label, title) in enumerate(specs):
        for lit in (False, True):
            svg = Svg(81, 33, title)
            rng = Rng(8800 + k)           # same seed: the lit slab is the same stone
            slab(svg, rng, lit)
            if label:
                carve_text(svg, label, lit)
            elif name == 'back':
                arrow = 'M22 16.5L35 8L35 13L58 13L58 20L35 20L35 25Z'
                svg.path(arrow, fill='#ffffff', op=0.35, extra=' transform="translate(0 1)"')
                svg.path(arrow, fill='#2a1d12' if lit else '#231d18', stroke='#2a1d12' if lit else '#231d18', sw=1)
            else:
                cross = 'M31 8L40.5 14L50 8L54 12L45 16.5L54 21L50 25L40.5 19L31 25L27 21L36 16.5L27 12Z'
                svg.path(cross, fill='#000000', op=0.45, extra=' transform="translate(0.8 1.2)"')
                svg.path(cross, fill='#ff3b2a' if lit else '#c81e14', stroke='#5a0a05', sw=1.2)
                svg.path('M31.5 9.5L40.5 15', stroke='#ffffff', sw=1, op=0.45)
            svg.save('btn_%s%s.svg' % (name, '_lit' if lit else ''))
    # the network windows' buttons carry longer words: wider slabs of the same stone
    for k, (name, label, title) in enumerate([('invite', 'Запросити', 'Кнопка «Запросити»'),
                                              ('join', 'Приєднатися', 'Кнопка «Приєднатися»'),
                                              ('confirm', 'Підтвердити', 'Кнопка «Підтвердити»'),
                                              ('cancel', 'Відмінити', 'Кнопка «Відмінити»')]):
        for lit in (False, True):
            svg = Svg(WIDE, 33, title)
            rng = Rng(8820 + k)
            slab(svg, rng, lit, WIDE)
            carve_text(svg, label, lit, 16, WIDE)
            svg.save('btn_%s%s.svg' % (name, '_lit' if lit else ''))


def make_prompts():
    for name, s in (('new_user', 'Новий користувач?'), ('enter_name', "Введи своє ім'я:"),
                    ('choose_name', 'Вибери своє ім\'я:')):
        svg = Svg(300, 40, s)
        svg.text(150, 29, s, 27, '#f6e9c6', outline='#1a1008', ow=2.2, thick=1.1,
                 shadow='#000000', sdx=1.5, sdy=2, sop=0.5)
        svg.save('prompt_%s.svg' % name)


def main():
    make_title()
    make_buttons()
    make_prompts()


if __name__ == '__main__':
    main()
