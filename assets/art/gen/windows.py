"""Pictures of the smaller windows: rules, developers, the result windows,
the records table and the mouse pointer."""

import math

from kit import (caps, text_width, SERIF, HAND, Svg, Rng, Grain, f, poly, smooth_closed, smooth_open, rough_rect_pts,
                 blob_pts, speck, dot, shade, mix, jitter, stone_wall, brick_wall, wood_board, nail,
                 parchment, balloon, BALLOON)
from game_window import dusk_sky, iron_grads, rivet, rust, iron_frame

YELLOW = '#ffd23a'
BLUE = '#1f4fd0'
RED = '#c8161a'

WASH = '#e9e2d0'
DARK_STONE = ['#57524b', '#4f4b45', '#5c564e', '#4a4640', '#534e47']


def heading(svg, x, y, s, size, fill, outline, ow=3.0, thick=2.0, family=HAND):
    svg.text(x, y, s, size, fill, family=family, outline=outline, ow=ow, thick=thick,
             shadow='#000000', sdx=2, sdy=3, sop=0.55)


def darken(svg, w, h, top=0.0, mid=0.3, bottom=0.45, at=0.45):
    svg.rect(0, 0, w, h, svg.lin([(0, '#000000', top), (at, '#000000', mid), (1, '#000000', bottom)]))


def vignette(svg, w, h, strength=0.55):
    svg.rect(0, 0, w, h, svg.rad([(0, '#000000', 0), (0.65, '#000000', 0.08), (1, '#000000', strength)],
                                 w / 2, h / 2, max(w, h) * 0.62, user=True,
                                 transform='translate(%s %s) scale(1 %s) translate(%s %s)'
                                 % (f(w / 2), f(h / 2), '%.3f' % (h / w), f(-w / 2), f(-h / 2))))


# ---------------------------------------------------------------- rules

# The rules as the game states them, word for word; only the line breaks are ours.
RULES = ('Задача гравця – пересуваючи по одній кульці добитися розташування кульок одного кольору в ряд. '
         'Чим більше кульок побудовано, тим більше балів отримає гравець. '
         'В гру можна грати у двох, у трьох, на одному ПК або через мережу Інтернет. '
         'Також можна грати у режимі vembo-гра!')
RULES_SIZE = 23
RULES_LEFT, RULES_RIGHT = 34, 566
RULES_TOP, RULES_LINE = 112, 31
# The hand's own space is narrow enough to run words together: each word is
# set on its own, this far from the last.
WORD_GAP = 0.5


def rules_lines():
    """The rules broken into lines that fit; each sentence starts a line."""
    lines = []
    for sentence in RULES.replace('. ', '.\n').split('\n'):
        line = []
        for word in sentence.split(' '):
            trial = line + [word]
            if line and RULES_LEFT + set_width(trial) > RULES_RIGHT:
                lines.append(line)
                trial = [word]
            line = trial
        lines.append(line)
    return lines


def set_width(words):
    return (sum(text_width(w, RULES_SIZE) for w in words) + WORD_GAP * RULES_SIZE * (len(words) - 1))


def make_rules():
    svg = Svg(600, 450, 'Правила гри')
    rng = Rng(9101)
    lines = rules_lines()
    text_bottom = RULES_TOP + RULES_LINE * (len(lines) - 1) + 10

    def calm(x, y):
        # no flaking wash or pits under the writing: the letters must stay clean
        return 0.0 if 22 < x < 578 and 78 < y < text_bottom + 8 else 1.0
    brick_wall(svg, rng, 0, 0, 600, 450, bw=62, bh=24, wash=WASH, mortar='#cfc7b6', density=0.35, calm=calm)
    # whitewash is thinner towards the floor and the corners
    svg.rect(0, 0, 600, 450, svg.lin([(0, '#5a3a20', 0), (0.8, '#5a3a20', 0.05), (1, '#3a2410', 0.25)]))
    vignette(svg, 600, 450, 0.35)
    # charcoal: the heading pressed hard, the rest in an ordinary hand
    caps(svg, rng, 300, 56, 'ПРАВИЛА:', 36, '#161210', weight=1.1, shadow=False, sheen=False)
    svg.path('M200 68Q300 75 400 65', stroke='#161210', sw=2.2, op=0.85)
    # the Далі button sits at the bottom centre, so the writing stops above it
    y = RULES_TOP
    svg.open()
    svg.add('<desc>rules</desc>')
    for line in lines:
        x = RULES_LEFT
        for word in line:
            svg.text(x, y, word, RULES_SIZE, '#141010', anchor='start', thick=0.35)
            x += text_width(word, RULES_SIZE) + WORD_GAP * RULES_SIZE
        y += RULES_LINE
    svg.close()
    return svg.save('rules.svg')


# ---------------------------------------------------------------- credits

TEAM = [('Ігровий дизайн', 'Ярина Коваленко'),
        ('Програмування', 'Остап Гнатюк, Марта Іваницька'),
        ('Графіка', 'Богдана Левчук'),
        ('Музика і звуки', 'Тарас Ґудзь'),
        ('Ігровий сервер', 'Євген Їжакевич')]


def make_credits():
    svg = Svg(640, 480, 'Розробники')
    rng = Rng(9202)
    stone_wall(svg, rng, 0, 0, 640, 480, density=0.7, skip=lambda x, y, w, h: x > 80 and x + w < 560 and y > 40 and y + h < 450)
    vignette(svg, 640, 480, 0.6)
    # a parchment sheet nailed to the wall, its edges torn
    x0, y0, x1, y1 = 78, 26, 562, 458
    pts = []
    for k in range(25):
        pts.append((x0 + (x1 - x0) * k / 24, y0 + rng.u(-2, 2.5)))
    for k in range(1, 21):
        pts.append((x1 + rng.u(-2.5, 2), y0 + (y1 - y0) * k / 20))
    for k in range(1, 25):
        pts.append((x1 - (x1 - x0) * k / 24, y1 + rng.u(-2.5, 2)))
    for k in range(1, 20):
        pts.append((x0 + rng.u(-2, 2.5), y1 - (y1 - y0) * k / 20))
    d = poly(pts)
    svg.path(d, fill='#000000', op=0.5, extra=' transform="translate(4 6)"')
    parchment(svg, rng, d, x0, y0, x1 - x0, y1 - y0, stains=3, fibres=0.6)
    for nx, ny in ((x0 + 14, y0 + 14), (x1 - 14, y0 + 14), (x0 + 14, y1 - 14), (x1 - 14, y1 - 14)):
        nail(svg, nx, ny, 4)
    svg.text(225, 82, 'Розробники', 42, '#3a1d0c', thick=1.6)
    svg.path('M110 94Q225 102 340 92', stroke='#3a1d0c', sw=2, op=0.8)
    # the two links: the window lays clickable zones exactly over these
    for cx, cy, label in ((464, 70, 'Написати нам'), (456, 142, 'Сайт гри')):
        svg.text(cx, cy, label, 18, '#1d3f8a', family=SERIF, weight='bold')
        half = text_width(label, 18, SERIF, True) / 2
        svg.path('M%s %sH%s' % (f(cx - half), f(cy + 5), f(cx + half)), stroke='#1d3f8a', sw=1.4, op=0.9)
    y = 205
    for role, names in TEAM:
        svg.text(112, y, role, 15, '#7a2a12', family=SERIF, weight='bold', anchor='start')
        svg.text(268, y + 1, names, 22 if len(names) < 24 else 16, '#1a120a', thick=0.6, anchor='start')
        y += 40
    # a little balloon doodle in the corner
    svg.path('M520 414Q514 430 522 444', stroke='#3a1d0c', sw=1.2)
    svg.path('M520 380C538 380 544 396 536 406C531 412 524 416 520 416C516 416 509 412 504 406'
             'C496 396 502 380 520 380Z', fill='none', stroke='#3a1d0c', sw=1.6)
    svg.path('M508 390Q510 384 516 383', stroke='#3a1d0c', sw=1.2)
    return svg.save('credits.svg')


def make_options():
    """The options window: a parchment note pinned over the stone; the
    window lays its switches and its stone button on it."""
    svg = Svg(152, 184, 'Опції')
    rng = Rng(9707)
    stone_wall(svg, rng, 0, 0, 152, 184, course=(26, 34), width=(34, 60), density=0.6)
    x0, y0, x1, y1 = 3, 3, 149, 181
    pts = [(x0 + (x1 - x0) * k / 8, y0 + rng.u(-1, 1)) for k in range(9)]
    pts += [(x1 + rng.u(-1, 1), y0 + (y1 - y0) * k / 10) for k in range(1, 11)]
    pts += [(x1 - (x1 - x0) * k / 8, y1 + rng.u(-1, 1)) for k in range(1, 9)]
    pts += [(x0 + rng.u(-1, 1), y1 - (y1 - y0) * k / 10) for k in range(1, 10)]
    d = poly(pts)
    svg.path(d, fill='#000000', op=0.5, extra=' transform="translate(1.5 2)"')
    # a pale edge: the writing runs close to it
    parchment(svg, rng, d, x0, y0, x1 - x0, y1 - y0, base='#efe0b6', edge='#c9a96e', stains=1, fibres=0.5)
    return svg.save('options.svg')


def make_control_signs():
    """Small signs the style sheet puts on stock controls: the list's arrow and the tick."""
    svg = Svg(11, 7, 'Стрілка списку')
    svg.path('M0.5 0.8L10.5 0.8L5.5 6.5Z', fill='#3a1d0c')
    svg.save('arrow_down.svg')
    svg = Svg(10, 10, 'Позначка')
    svg.path('M1.5 5.2L4 8L8.8 1.5', stroke='#2a1a0c', sw=2)
    svg.save('tick.svg')


def make_cursor():
    svg = Svg(32, 32, 'Рука-вказівник')
    # a gloved hand, index finger up; its tip is the hot spot at (12, 1)
    hand = ('M9 14V4.2Q9 1.3 12 1.3Q15 1.3 15 4.2V11.2Q15.4 9.6 17.5 9.6Q20 9.6 20 12'
            'Q20.4 10.6 22.5 10.6Q25 10.6 25 13Q25.4 12 27 12.2Q29 12.6 29 15V21'
            'Q29 25.5 25.5 27.5H12.5Q10 26.5 8 24L3.6 18.6Q2.5 16.6 4.4 15.8Q6.3 15.1 8 17.2L9 18.4Z')
    svg.path(hand, fill='#000000', op=0.35, extra=' transform="translate(1 1)"')
    svg.path(hand, fill=svg.lin([(0, '#fffdf4'), (1, '#d9d2c0')], 0, 0, 1, 1), stroke='#1a1510', sw=1.3)
    svg.path('M15 11.2V16M20 12V16.5M25 13V17', stroke='#1a1510', sw=1)
    svg.path('M10.4 4.5V11', stroke='#ffffff', sw=1, op=0.8)
    svg.rect(12.5, 27.5, 13, 4, '#8a5a2e', stroke='#1a1510', sw=1)
    return svg.save('cursor_hand.svg')


# ---------------------------------------------------------------- results

def shackle(svg, x, y, L):
    from start_window import chain
    chain(svg, x, y, x, y + L, 6)
    nail(svg, x, y, 3)
    svg.ellipse(x, y + L + 9, 9, 10, 'none', stroke='#111316', sw=4.5)
    svg.ellipse(x, y + L + 9, 9, 10, 'none', stroke='#5a6168', sw=2)


def burst_balloon(svg, x, y, col, s=1.0):
    """What is left of a balloon: a red rag with its knot and string."""
    c = BALLOON[col]
    svg.open('translate(%s %s) scale(%s)' % (f(x), f(y), f(s)))
    svg.path('M0 0Q10 -10 22 -4Q30 -14 40 -6Q48 -12 52 0Q40 6 30 3Q18 8 8 4Q2 6 0 0Z',
             fill=c['dark'], stroke=c['edge'], sw=1.2)
    svg.path('M6 -1Q18 -6 26 -2', stroke=c['base'], sw=2, op=0.8)
    svg.path('M50 0Q58 2 56 -4Z', fill=c['dark'], stroke=c['edge'], sw=1)
    svg.path('M56 -2Q66 4 74 0Q82 -4 92 2', stroke='#c8c0b0', sw=1)
    svg.close()


def make_defeat():
    svg = Svg(413, 344, 'Поразка')
    rng = Rng(9303)
    stone_wall(svg, rng, 0, 0, 413, 344, course=(30, 42), width=(40, 90), palette=DARK_STONE, density=0.6)
    darken(svg, 413, 344, 0.35, 0.5, 0.62, 0.5)
    # the only light: a cold moonbeam from a slit high up
    svg.path('M196 0L226 0L300 344L120 344Z', fill=svg.lin([(0, '#9db4e0', 0.2), (1, '#9db4e0', 0)]))
    svg.rect(190, -4, 42, 14, '#0a0c10')
    for x in (200, 211, 222):
        svg.rect(x - 2, -4, 4, 14, '#3a4046')
    vignette(svg, 413, 344, 0.7)
    shackle(svg, 40, 10, 60)
    shackle(svg, 372, 10, 44)
    # deep red in a pale rim, like a sign lit in the dark: the rim carries the letters off the black wall
    caps(svg, rng, 206, 84, 'ПОРАЗКА!', 46, RED, '#fff1ea', ow=2.5, weight=1.6, drips=4)
    # lower left, on the score's line
    heading(svg, 118, 262, 'Набрані бали:', 28, YELLOW, '#1a1003', ow=2.5, thick=1.2)
    burst_balloon(svg, 14, 334, 'red', 0.9)
    return svg.save('defeat.svg')


def make_victory():
    svg = Svg(413, 344, 'Перемога')
    rng = Rng(9404)
    svg.rect(0, 0, 413, 344, svg.lin([(0, '#3f8ee8'), (0.5, '#86c0f4'), (1, '#d8eefc')]))
    # the sun breaks through behind the heading
    svg.rect(0, 0, 413, 344, svg.rad([(0, '#fff8d0', 0.9), (0.25, '#fff1b0', 0.45), (1, '#fff1b0', 0)],
                                      206, 60, 200, user=True))
    g = Grain()
    for _ in range(6):
        cx, cy = rng.u(20, 393), rng.u(170, 330)
        for k in range(5):
            g.add(('#ffffff', None, None, 0.55),
                  smooth_closed(blob_pts(rng, cx + rng.u(-40, 40), cy + rng.u(-6, 6), rng.u(18, 34), rng.u(8, 14), 9, 0.2)))
    g.flush(svg)
    for _ in range(4):
        cx, cy = rng.u(20, 393), rng.u(170, 330)
        svg.path(smooth_closed(blob_pts(rng, cx, cy, rng.u(50, 80), rng.u(10, 16), 11, 0.2)), fill='#ffffff', op=0.35)
    # green hills far below, and the prison left behind on one of them
    svg.path('M0 344L0 318Q60 300 130 316Q210 332 290 312Q360 296 413 310L413 344Z', fill='#6fa75a', op=0.8)
    svg.path('M0 344L0 332Q90 318 200 334Q300 346 413 326L413 344Z', fill='#4d8a3e', op=0.9)
    svg.path('M344 304V288H348V284H352V288H356V284H360V288H364V304Z', fill='#7d8790', op=0.7)
    # balloons flying free, up and away, clear of the heading
    for (cx, top, s, col) in ((30, 6, 0.085, 'red'), (70, 26, 0.06, 'green'), (384, 4, 0.09, 'blue'),
                              (346, 30, 0.055, 'red'), (26, 150, 0.06, 'blue'), (388, 132, 0.065, 'green')):
        balloon(svg, cx, top, s, col)
    caps(svg, rng, 206, 100, 'ПЕРЕМОГА!', 44, BLUE, '#ffffff', ow=2.6, weight=1.6)
    # left of the score, below where the records banner blinks
    heading(svg, 118, 262, 'Набрані бали:', 28, YELLOW, '#1a1003', ow=2.5, thick=1.2)
    return svg.save('victory.svg')


def barbed_wire(svg, rng, x0, x1, y, sag, phase):
    """Two twisted strands with a four-point barb every few centimetres."""
    pts = []
    steps = 40
    for k in range(steps + 1):
        t = k / steps
        pts.append((x0 + (x1 - x0) * t, y + sag * 4 * t * (1 - t)))
    for off, col, w in ((0, '#15171a', 2.6), (0, '#8b939b', 1.1)):
        a = [(px, py + 1.4 * math.sin(k * 1.9 + phase)) for k, (px, py) in enumerate(pts)]
        b = [(px, py - 1.4 * math.sin(k * 1.9 + phase)) for k, (px, py) in enumerate(pts)]
        svg.path(smooth_open(a), stroke=col, sw=w)
        svg.path(smooth_open(b), stroke=col, sw=w)
    for k in range(2, steps - 1, 5):
        px, py = pts[k]
        for col, w in (('#15171a', 2.2), ('#a0a8b0', 0.9)):
            svg.path('M%s %sl9 -6M%s %sl-9 6M%s %sl-7 -7M%s %sl7 7' % (
                f(px - 4.5), f(py + 3), f(px + 4.5), f(py - 3), f(px + 3.5), f(py + 3.5), f(px - 3.5), f(py - 3.5)),
                stroke=col, sw=w)
        svg.ellipse(px, py, 2.4, 1.8, '#3c4248', stroke='#15171a', sw=0.8)


def fence_scene(svg, rng):
    """A wall topped with barbed wire under an evening sky."""
    stone_wall(svg, rng, 0, 52, 413, 344, course=(30, 42), width=(40, 90), density=0.45)
    # sky last, so no block of the top course pokes above the coping
    dusk_sky(svg, rng, 0, 0, 413, 48, stars=14, hills=False)
    # coping along the top of the wall
    svg.rect(-2, 46, 417, 12, '#8d8579')
    svg.rect(-2, 46, 417, 3, '#b9b0a0')
    svg.rect(-2, 56, 417, 4, '#000000', op=0.45)
    darken(svg, 413, 344, 0, 0.3, 0.68, 0.5)
    # iron posts, bent outwards at the top, carrying the wire
    for x in (24, 206, 388):
        svg.path('M%s 48L%s 8L%s 0' % (f(x), f(x), f(x + 8)), stroke='#15171a', sw=5)
        svg.path('M%s 48L%s 8L%s 0' % (f(x - 0.8), f(x - 0.8), f(x + 7)), stroke='#6b737b', sw=2)
    barbed_wire(svg, rng, -10, 423, 16, 8, 0.0)
    barbed_wire(svg, rng, -10, 423, 34, 6, 1.3)
    vignette(svg, 413, 344, 0.5)


def make_finished():
    svg = Svg(413, 344, 'Гру завершено')
    fence_scene(svg, Rng(9505))
    caps(svg, Rng(1), 206, 108, 'ГРУ ЗАВЕРШЕНО!', 32, BLUE, '#f4f6ff', ow=2.4, weight=1.7)
    heading(svg, 206, 152, 'Результати гри:', 30, YELLOW, '#1a1003', ow=2.5, thick=1.2)
    return svg.save('finished.svg')


def make_draw():
    svg = Svg(413, 344, 'Нічия')
    fence_scene(svg, Rng(9505))
    caps(svg, Rng(2), 206, 110, 'НІЧИЯ!', 44, BLUE, '#f4f6ff', ow=2.6, weight=1.6)
    heading(svg, 206, 152, 'Результати гри:', 30, YELLOW, '#1a1003', ow=2.5, thick=1.2)
    return svg.save('draw.svg')


def make_records_banner():
    svg = Svg(375, 30, 'Ви потрапили в Книгу рекордів!')
    # dark red in a pale rim: it blinks over the pale sky of the victory window
    svg.text(187.5, 22, 'Ви потрапили в Книгу рекордів!', 21, '#a80d12', outline='#fff4f0', ow=1.3, thick=0.8)
    return svg.save('records_banner.svg')


# ---------------------------------------------------------------- records

def make_records():
    svg = Svg(570, 450, 'Найкращі гравці')
    rng = Rng(9606)
    brick_wall(svg, rng, 0, 0, 570, 450, bw=60, bh=24, mortar='#5e554a',
               calm=lambda x, y: 0.5 if y > 80 else 1.0, density=0.8)
    # the table is read below the heading: keep it dim and even
    svg.rect(0, 0, 570, 450, svg.lin([(0, '#000000', 0.1), (0.16, '#000000', 0.25), (0.3, '#000000', 0.45),
                                      (1, '#000000', 0.55)]))
    vignette(svg, 570, 450, 0.5)
    caps(svg, rng, 285, 54, 'НАЙКРАЩІ ГРАВЦІ', 36, YELLOW, '#1a1003', ow=2.4, weight=1.6)
    return svg.save('records.svg')


def make_subtitles():
    for name, s in (('normal', '(звичайна гра)'), ('internet', '(Інтернет-гра)'), ('vembo', '(vembo-гра!)')):
        svg = Svg(200, 40, s)
        svg.text(100, 27, s, 22, YELLOW, outline='#1a1003', ow=2, thick=1.0, shadow='#000000', sdx=1.2, sdy=1.6, sop=0.5)
        svg.save('sub_%s.svg' % name)


def main():
    make_rules()
    make_credits()
    make_options()
    make_control_signs()
    make_cursor()
    make_defeat()
    make_victory()
    make_finished()
    make_draw()
    make_records_banner()
    make_records()
    make_subtitles()


if __name__ == '__main__':
    main()
