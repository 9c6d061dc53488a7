"""Backgrounds of the network game's windows: the choice between inviting and
joining, the invitation and join windows, and the site account window. A parchment note nailed to the
stone carries the instruction; the boxes and the stone buttons sit on the wall
below it."""

from kit import Svg, Rng, poly, stone_wall, nail, parchment
from start_window import DARK_STONE
from windows import darken, vignette


def note(svg, rng, x0, y0, x1, y1):
    """A sheet with gently torn edges, nailed at its top corners."""
    pts = [(x0 + (x1 - x0) * k / 20, y0 + rng.u(-1.5, 1.5)) for k in range(21)]
    pts += [(x1 + rng.u(-1.5, 1.5), y0 + (y1 - y0) * k / 8) for k in range(1, 9)]
    pts += [(x1 - (x1 - x0) * k / 20, y1 + rng.u(-1.5, 1.5)) for k in range(1, 21)]
    pts += [(x0 + rng.u(-1.5, 1.5), y1 - (y1 - y0) * k / 8) for k in range(1, 8)]
    d = poly(pts)
    svg.path(d, fill='#000000', op=0.5, extra=' transform="translate(3 4)"')
    # a pale face with its stains kept to the edges: the instruction is set on it in small type
    parchment(svg, rng, d, x0, y0, x1 - x0, y1 - y0, base='#efe0b6', edge='#c9a96e', stains=2, fibres=0.45)
    for nx in (x0 + 9, x1 - 9):
        nail(svg, nx, y0 + 9, 3)


def make_window(name, title, w, h, sheet_bottom, seed):
    svg = Svg(w, h, title)
    rng = Rng(seed)
    x0, y0, x1 = 14, 10, w - 14

    def hidden(bx, by, bw, bh):
        return bx > x0 + 4 and bx + bw < x1 - 4 and by > y0 + 4 and by + bh < sheet_bottom - 4
    stone_wall(svg, rng, 0, 0, w, h, course=(30, 44), width=(40, 90), palette=DARK_STONE, density=0.8,
               skip=hidden)
    # the wall under the note stays dark and even, so the pale words and the boxes stand out on it
    darken(svg, w, h, top=0.2, mid=0.35, bottom=0.5)
    vignette(svg, w, h, 0.5)
    note(svg, rng, x0, y0, x1, sheet_bottom)
    return svg.save(name + '.svg')


def main():
    make_window('net_choice', 'Вибір режиму сітьової гри', 480, 220, 128, 9811)
    make_window('net_invitation', 'Запрошення на гру', 480, 270, 108, 9812)
    make_window('net_account', 'Дані акаунту', 480, 336, 140, 9813)


if __name__ == '__main__':
    main()
