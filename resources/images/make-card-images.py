#!/usr/bin/env python3
"""Draws the card design's pictures (the postcard backgrounds, the orientation marks and the
sample-search button) as PNG, with the drawing helpers of make-images.py.
Run from this folder; the PNG files are committed beside it."""
import math

_src = open('make-images.py').read()
exec(_src.split('# Splash:')[0])
exec(_src[_src.index('def button('):_src.index('def icon_book(')])

def card_background(path, w, h):
    """Postcard paper: white, a thin grey edge and a soft shadow inside the lower right edges."""
    c = Canvas(w, h, (255, 255, 255, 255))
    for x in range(w):
        for y in (0, h - 1):
            c.blend(x, y, (150, 150, 150, 255), 1)
    for y in range(h):
        for x in (0, w - 1):
            c.blend(x, y, (150, 150, 150, 255), 1)
    for k in range(1, 4):
        a = 0.18 / k
        for x in range(k, w - 1):
            c.blend(x, h - 1 - k, (120, 120, 120, 255), a)
        for y in range(k, h - 1):
            c.blend(w - 1 - k, y, (120, 120, 120, 255), a)
    c.save(path)

def orientation_mark(path, w, h):
    """A small postcard of the orientation with a red sun."""
    c = Canvas(w, h)
    c.rrect(0, 0, w - 1, h - 1, 3, (120, 110, 100, 255))
    c.rrect(1, 1, w - 2, h - 2, 2, (255, 254, 250, 255))
    c.circle(w / 2, h / 2 - 2, min(w, h) / 4, (210, 24, 40, 255))
    blossom(c, w / 2 - min(w, h) / 4, h - 8, 5)
    c.save(path)

def icon_search(b, cx, cy, d):
    b.rrect(cx - 30, cy - 30, cx + 14, cy + 26, 3, (120, 110, 100, 255))
    b.rrect(cx - 29, cy - 29, cx + 13, cy + 25, 2, (255, 254, 250, 255))
    blossom(b, cx - 12, cy - 8, 12)
    b.ring(cx + 8, cy + 6, 16, 5, (60, 60, 70, 255))
    b.poly([(cx + 18, cy + 20), (cx + 24, cy + 14), (cx + 38, cy + 28), (cx + 32, cy + 34)], (60, 60, 70, 255))

card_background('card-portrait-big.png', 650, 964)
card_background('card-portrait-small.png', 325, 482)
card_background('card-landscape-big.png', 964, 650)
card_background('card-landscape-small.png', 482, 325)
orientation_mark('orientation-portrait.png', 40, 56)
orientation_mark('orientation-landscape.png', 56, 40)
button('button-sample.png', icon_search)
button('button-sample-pressed.png', icon_search, pressed=True)
button('button-sample-disabled.png', icon_search, disabled=True)
