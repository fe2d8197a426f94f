#!/usr/bin/env python3
"""Draws the application's pictures (splash, start menu, buttons, message-box icons) as PNG.
Run from this folder; the PNG files are committed beside it."""
import math, struct, zlib

def png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bg * (w * h))
    def blend(self, x, y, c, a):
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0: return
        a = min(1.0, a) * (c[3] / 255 if len(c) > 3 else 1.0)
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255
        oa = a + da * (1 - a)
        for k in range(3):
            src = c[k]; dst = self.px[i + k]
            self.px[i + k] = int((src * a + dst * da * (1 - a)) / oa + 0.5) if oa > 0 else 0
        self.px[i + 3] = int(oa * 255 + 0.5)
    def shape(self, inside, box, c, ss=3):
        x0, y0, x1, y1 = [int(v) for v in box]
        for y in range(max(0, y0), min(self.h, y1 + 1)):
            for x in range(max(0, x0), min(self.w, x1 + 1)):
                n = 0
                for sy in range(ss):
                    for sx in range(ss):
                        if inside(x + (sx + 0.5) / ss, y + (sy + 0.5) / ss): n += 1
                if n: self.blend(x, y, c, n / (ss * ss))
    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), c)
    def ring(self, cx, cy, r, t, c):
        self.shape(lambda x, y: (r - t) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                   (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1), c)
    def rrect(self, x0, y0, x1, y1, r, c):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1): return False
            dx = max(x0 + r - x, 0, x - (x1 - r)); dy = max(y0 + r - y, 0, y - (y1 - r))
            return dx * dx + dy * dy <= r * r
        self.shape(inside, (x0, y0, x1, y1), c)
    def poly(self, pts, c):
        def inside(x, y):
            n = False
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax: n = not n
            return n
        xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), c)
    def vgrad(self, y0, y1, top, bottom, x0=0, x1=None):
        x1 = self.w if x1 is None else x1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
            for x in range(x0, x1): self.blend(x, y, c, 1)
    def save(self, path): png(path, self.w, self.h, self.px)

def blossom(cv, cx, cy, r, petal=(246, 170, 190), centre=(250, 210, 60)):
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        cv.circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.48, petal + (255,))
    cv.circle(cx, cy, r * 0.22, centre + (255,))
    for k in range(5):
        a = -math.pi / 2 + (k + 0.5) * 2 * math.pi / 5
        cv.circle(cx + math.cos(a) * r * 0.3, cy + math.sin(a) * r * 0.3, r * 0.06, (200, 60, 40, 255))

def wave_band(cv, y, h, colour):
    for x in range(cv.w):
        for k in range(3):
            yy = y + k * h / 3 + math.sin(x / 18.0 + k) * 4
            for d in range(2):
                cv.blend(x, int(yy) + d, colour, 0.5)

# Splash: crimson with a golden sun, plum blossoms and a wave band.
sp = Canvas(460, 280)
sp.vgrad(0, 280, (120, 8, 24), (196, 22, 40))
sp.circle(372, 92, 64, (250, 206, 90, 255))
sp.ring(372, 92, 74, 3, (250, 206, 90, 160))
for (x, y, r) in [(50, 228, 22), (92, 246, 14), (30, 190, 12), (420, 236, 16), (396, 258, 10)]:
    blossom(sp, x, y, r)
wave_band(sp, 262, 14, (250, 206, 90, 255))
sp.save('splash.png')

# Start menu background: washi cream with a red band for the title.
bg = Canvas(640, 440)
bg.vgrad(0, 440, (252, 248, 238), (244, 236, 220))
bg.vgrad(0, 64, (150, 12, 30), (196, 22, 40))
bg.vgrad(64, 67, (236, 190, 80), (236, 190, 80))
bg.circle(590, 32, 22, (250, 206, 90, 255))
# Low in the corners, under the row of buttons the book's screens keep at the bottom.
for (x, y, r) in [(10, 432, 8), (30, 436, 5), (628, 432, 8), (608, 436, 5)]:
    blossom(bg, x, y, r)
wave_band(bg, 422, 12, (220, 170, 70, 255))
bg.save('menu-background.png')

def button(path, icon, pressed=False, disabled=False, w=120, h=96):
    b = Canvas(w, h, (251, 246, 235, 255))
    top, bottom = ((226, 224, 220), (206, 202, 196)) if pressed else ((255, 255, 255), (232, 228, 222))
    b.rrect(0, 0, w - 1, h - 1, 12, (150, 140, 130, 255))
    b.rrect(1, 1, w - 2, h - 2, 11, top + (255,))
    for y in range(h // 2, h - 2):
        t = (y - h // 2) / (h / 2)
        c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3)) + (255,)
        for x in range(3, w - 3):
            i = (y * w + x) * 4
            if b.px[i + 3] == 255 and b.px[i:i + 3] == bytearray(top): b.blend(x, y, c, 1)
    icon(b, w / 2 + (1 if pressed else 0), h / 2 + (1 if pressed else 0), disabled)
    if disabled:
        for i in range(0, len(b.px), 4):
            g = (b.px[i] + b.px[i + 1] + b.px[i + 2]) // 3
            b.px[i] = b.px[i + 1] = b.px[i + 2] = 160 + g // 3
    b.save(path)

def icon_book(b, cx, cy, d):
    b.rrect(cx - 30, cy - 30, cx + 26, cy + 30, 4, (30, 70, 150, 255))
    b.rrect(cx - 24, cy - 26, cx + 30, cy + 32, 3, (250, 250, 250, 255))
    b.rrect(cx - 30, cy - 34, cx + 26, cy + 26, 4, (40, 90, 180, 255))
    b.rrect(cx - 20, cy - 22, cx + 16, cy - 6, 2, (250, 250, 250, 255))
    for k in range(3): b.rrect(cx - 16, cy - 18 + k * 4, cx + 12, cy - 17 + k * 4, 0, (40, 90, 180, 255))
    b.rrect(cx - 32, cy - 30, cx - 26, cy + 22, 2, (20, 50, 110, 255))

def icon_card(b, cx, cy, d):
    b.rrect(cx - 24, cy - 34, cx + 24, cy + 34, 3, (120, 110, 100, 255))
    b.rrect(cx - 23, cy - 33, cx + 23, cy + 33, 2, (255, 254, 250, 255))
    b.circle(cx, cy - 4, 13, (210, 24, 40, 255))
    blossom(b, cx - 12, cy + 20, 7)
    blossom(b, cx + 12, cy + 22, 5)
    b.rrect(cx + 8, cy - 30, cx + 19, cy - 17, 1, (210, 24, 40, 255))
    b.rrect(cx + 10, cy - 28, cx + 17, cy - 19, 1, (255, 254, 250, 255))

def icon_folder(b, cx, cy, d):
    b.rrect(cx - 34, cy - 24, cx - 6, cy - 14, 3, (214, 160, 40, 255))
    b.rrect(cx - 34, cy - 18, cx + 34, cy + 28, 4, (214, 160, 40, 255))
    b.rrect(cx - 22, cy - 26, cx + 20, cy + 10, 2, (255, 254, 250, 255))
    b.circle(cx - 1, cy - 10, 7, (210, 24, 40, 255))
    b.poly([(cx - 38, cy - 6), (cx + 38, cy - 6), (cx + 32, cy + 28), (cx - 32, cy + 28)], (246, 196, 70, 255))

def icon_exit(b, cx, cy, d):
    b.rrect(cx - 26, cy - 32, cx + 8, cy + 32, 3, (110, 80, 60, 255))
    b.rrect(cx - 22, cy - 28, cx + 4, cy + 32, 2, (180, 140, 100, 255))
    b.circle(cx - 2, cy + 2, 3, (250, 206, 90, 255))
    b.poly([(cx + 4, cy - 6), (cx + 22, cy - 6), (cx + 22, cy - 16), (cx + 38, cy), (cx + 22, cy + 16), (cx + 22, cy + 6), (cx + 4, cy + 6)],
           (200, 30, 40, 255))

def icon_back(b, cx, cy, d):
    b.poly([(cx + 14, cy - 5), (cx - 2, cy - 5), (cx - 2, cy - 12), (cx - 16, cy), (cx - 2, cy + 12), (cx - 2, cy + 5), (cx + 14, cy + 5)],
           (200, 30, 40, 255))

for name, ic in [('addressbook', icon_book), ('design', icon_card), ('open', icon_folder), ('quit', icon_exit)]:
    button(f'button-{name}.png', ic)
    button(f'button-{name}-pressed.png', ic, pressed=True)
    button(f'button-{name}-disabled.png', ic, disabled=True)
button('button-back.png', icon_back, w=44, h=32)
button('button-back-pressed.png', icon_back, pressed=True, w=44, h=32)

def alert_icon(path, kind):
    c = Canvas(32, 32)
    if kind == 'stop':
        pts = [(16 + 15 * math.cos(math.pi / 8 + k * math.pi / 4), 16 + 15 * math.sin(math.pi / 8 + k * math.pi / 4)) for k in range(8)]
        c.poly(pts, (200, 24, 36, 255))
        c.rrect(7, 14, 25, 18, 1, (255, 255, 255, 255))
    elif kind == 'note':
        c.circle(16, 16, 15, (40, 100, 190, 255))
        c.circle(16, 9, 2.6, (255, 255, 255, 255))
        c.rrect(14, 13, 18, 25, 1, (255, 255, 255, 255))
    else:
        c.poly([(16, 1), (31, 29), (1, 29)], (242, 190, 30, 255))
        c.poly([(16, 3), (29, 28), (3, 28)], (250, 206, 60, 255))
        c.rrect(14, 10, 18, 21, 1, (40, 30, 20, 255))
        c.circle(16, 25, 2.2, (40, 30, 20, 255))
    c.save(path)

alert_icon('icon-stop.png', 'stop')
alert_icon('icon-note.png', 'note')
alert_icon('icon-caution.png', 'caution')
