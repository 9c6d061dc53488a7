"""Regenerates every picture in assets/art and the resource list in
assets/CMakeLists.txt.  Run from anywhere: python3 assets/art/gen/make_all.py"""

import glob
import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True   # keep the tree free of __pycache__

MODULES = ['game_window', 'start_window', 'windows', 'network_windows']

CMAKE = '''# Every picture of the game, compiled in as :/art/NAME.svg.
# Written by art/gen/make_all.py; rerun it after adding a picture.
qt_add_resources(trevonia_windows "art"
  PREFIX "/art"
  BASE ${CMAKE_CURRENT_SOURCE_DIR}/art
  FILES
%s)
'''


def main():
    for name in MODULES:
        if os.path.exists(os.path.join(HERE, name + '.py')):
            importlib.import_module(name).main()
    art = os.path.dirname(HERE)
    names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(art, '*.svg')))
    with open(os.path.join(os.path.dirname(art), 'CMakeLists.txt'), 'w', newline='\n') as fh:
        fh.write(CMAKE % ''.join('    art/%s\n' % n for n in names))
    print('%d pictures' % len(names))


if __name__ == '__main__':
    main()
