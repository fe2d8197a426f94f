#!/usr/bin/env python3
"""Draws the sample pictures for New Year cards, one folder per theme, as PNG with transparency
and as JPEG (through ImageMagick's convert). Run from this folder; the files are committed beside
it and installed into the sample-picture folder beside the application."""
import math, os, struct, subprocess, zlib

def write_png(path, w, h, px):
    raw = b''.join(b'\x00' + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)

class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def blend(self, x, y, c, a):
        if a <= 0 or not (0 <= x < self.w and 0 <= y < self.h): return
        a = min(1.0, a) * (c[3] / 255 if len(c) > 3 else 1.0)
        i = (y * self.w + x) * 4
        da = self.px[i + 3] / 255
        oa = a + da * (1 - a)
        if oa <= 0: return
        for k in range(3):
            self.px[i + k] = int((c[k] * a + self.px[i + k] * da * (1 - a)) / oa + 0.5)
        self.px[i + 3] = int(oa * 255 + 0.5)

    def ellipse(self, cx, cy, rx, ry, c, angle=0.0):
        ca, sa = math.cos(angle), math.sin(angle)
        r = max(rx, ry)
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u, v = dx * ca + dy * sa, -dx * sa + dy * ca
                d = math.hypot(u / rx, v / ry)
                # Coverage from the distance to the edge, about one pixel wide.
                edge = (1 - d) * min(rx, ry)
                if edge > -0.5: self.blend(x, y, c, min(1.0, edge + 0.5))

    def circle(self, cx, cy, r, c):
        self.ellipse(cx, cy, r, r, c)

    def poly(self, pts, c, ss=4):
        ys = [p[1] for p in pts]
        y0, y1 = max(0, int(min(ys))), min(self.h - 1, int(max(ys)) + 1)
        for y in range(y0, y1 + 1):
            cover = {}
            for s in range(ss):
                sy = y + (s + 0.5) / ss
                xs = []
                for i in range(len(pts)):
                    (ax, ay), (bx, by) = pts[i], pts[i - 1]
                    if (ay > sy) != (by > sy): xs.append(ax + (bx - ax) * (sy - ay) / (by - ay))
                xs.sort()
                for k in range(0, len(xs) - 1, 2):
                    a, b = xs[k], xs[k + 1]
                    for x in range(max(0, int(a)), min(self.w, int(b) + 1)):
                        f = min(b, x + 1) - max(a, x)
                        if f > 0: cover[x] = cover.get(x, 0) + f / ss
            for x, f in cover.items(): self.blend(x, y, c, f)

    def line(self, x0, y0, x1, y1, width, c):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], c)
        self.circle(x0, y0, width / 2, c)
        self.circle(x1, y1, width / 2, c)

    def vgrad(self, stops):
        for y in range(self.h):
            t = y / (self.h - 1)
            for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
                if t0 <= t <= t1:
                    f = (t - t0) / (t1 - t0) if t1 > t0 else 0
                    col = tuple(int(c0[k] + (c1[k] - c0[k]) * f) for k in range(3)) + (255,)
                    break
            row = bytes(col) * self.w
            self.px[y * self.w * 4:(y + 1) * self.w * 4] = row

    def save_png(self, path):
        write_png(path, self.w, self.h, self.px)

    def save_jpeg(self, path):
        tmp = path + '.tmp.png'
        self.save_png(tmp)
        subprocess.run(['convert', tmp, '-quality', '90', '-density', '72', '-units', 'PixelsPerInch', 'JPG:' + path],
                       check=True)
        os.remove(tmp)

RED = (200, 30, 50); WHITE = (255, 255, 255); YELLOW = (250, 205, 60)
BARK = (92, 58, 40); PINE = (34, 102, 60); BAMBOO = (96, 160, 70); BAMBOO_DARK = (60, 118, 48)

def blossom(cv, cx, cy, r, petal, centre=YELLOW, turn=0.0):
    for k in range(5):
        a = turn + k * 2 * math.pi / 5
        cv.circle(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.5, petal)
    cv.circle(cx, cy, r * 0.28, centre)
    for k in range(8):
        a = turn + k * 2 * math.pi / 8
        cv.circle(cx + math.cos(a) * r * 0.33, cy + math.sin(a) * r * 0.33, max(1.2, r * 0.05), (170, 90, 20))

def plum_branch(cv, petal, scale=1.0, ox=0, oy=0):
    s = lambda x, y: (ox + x * scale, oy + y * scale)
    segs = [((20, 330), (150, 250), 18), ((150, 250), (260, 215), 13), ((260, 215), (420, 120), 9),
            ((150, 250), (200, 120), 9), ((260, 215), (330, 300), 7), ((200, 120), (250, 60), 5)]
    for a, b, w in segs: cv.line(*s(*a), *s(*b), w * scale, BARK)
    for (x, y, r) in [(150, 250, 30), (205, 125, 26), (262, 212, 28), (330, 298, 22), (375, 150, 24),
                      (418, 120, 20), (250, 62, 18), (100, 283, 22)]:
        blossom(cv, *s(x, y), r * scale, petal, turn=x * 0.01)
    for (x, y) in [(300, 185), (230, 90), (180, 180), (345, 255)]:
        cv.circle(*s(x, y), 8 * scale, (petal[0] - 30, max(0, petal[1] - 40), max(0, petal[2] - 40)))

def sheep():
    cv = Canvas(480, 400)
    for (x, y) in [(330, 330), (370, 325), (150, 330), (190, 335)]:
        cv.line(x, 250, x, y, 20, (70, 60, 60))
    wool = (250, 248, 240); shade = (215, 210, 200)
    for k in range(14):
        a = k * 2 * math.pi / 14
        cv.circle(260 + math.cos(a) * 120, 215 + math.sin(a) * 70, 48, shade)
    for k in range(14):
        a = k * 2 * math.pi / 14
        cv.circle(260 + math.cos(a) * 115, 210 + math.sin(a) * 65, 44, wool)
    cv.ellipse(260, 210, 125, 75, wool)
    cv.ellipse(125, 160, 30, 14, (90, 75, 70), angle=-0.5)
    cv.ellipse(165, 150, 30, 14, (90, 75, 70), angle=0.6)
    cv.ellipse(135, 190, 48, 58, (95, 80, 75))
    for k in range(5):
        cv.circle(110 + k * 13, 138 - (k % 2) * 6, 17, wool)
    cv.circle(118, 188, 7, WHITE); cv.circle(150, 188, 7, WHITE)
    cv.circle(119, 189, 4, (20, 20, 20)); cv.circle(151, 189, 4, (20, 20, 20))
    cv.ellipse(112, 214, 10, 6, (240, 140, 150)); cv.ellipse(160, 214, 10, 6, (240, 140, 150))
    cv.ellipse(135, 226, 9, 5, (60, 40, 40))
    cv.poly([(175, 235), (215, 250), (210, 275), (170, 255)], RED)
    cv.circle(212, 262, 12, YELLOW)
    return cv

def red_plum():
    cv = Canvas(480, 360)
    plum_branch(cv, (214, 40, 80))
    return cv

def white_plum():
    cv = Canvas(600, 450)
    cv.vgrad([(0, (24, 34, 84)), (1, (70, 40, 110))])
    for k in range(40):
        x = (k * 97) % 600; y = (k * 53) % 450
        cv.circle(x, y, 1.2 + (k % 3) * 0.5, (255, 240, 200, 150))
    plum_branch(cv, (250, 250, 246), scale=1.25, ox=10, oy=20)
    return cv

def first_sunrise():
    cv = Canvas(640, 480)
    horizon = 340
    cv.vgrad([(0, (16, 28, 80)), (0.45, (120, 80, 150)), (0.62, (250, 150, 80)), (0.708, (255, 205, 130)),
              (0.709, (40, 70, 130)), (1, (15, 30, 70))])
    for r, a in [(120, 40), (90, 60), (70, 90)]:
        cv.circle(480, horizon, r, (255, 170, 80, a))
    cv.circle(480, horizon + 12, 52, (255, 90, 40))
    # Mount Fuji in front of the sky, its snow at the top.
    fuji = [(20, horizon), (190, 170), (220, 150), (252, 152), (280, 172), (440, horizon)]
    cv.poly(fuji, (52, 62, 110))
    cv.poly([(162, 200), (190, 170), (220, 150), (252, 152), (280, 172), (308, 202), (290, 214), (272, 198),
             (252, 220), (234, 196), (214, 222), (196, 198), (178, 215)], (245, 245, 255))
    # The sea covers the lower half of the sun, and gives back its light.
    for y in range(horizon, 480):
        t = (y - horizon) / (480 - horizon)
        c = (int(40 - 25 * t), int(70 - 40 * t), int(130 - 60 * t))
        cv.poly([(0, y), (640, y), (640, y + 1), (0, y + 1)], c, ss=1)
    cv.poly([(0, horizon), (640, horizon), (640, horizon + 1.5), (0, horizon + 1.5)], (255, 215, 150))
    for k in range(16):
        y = horizon + 6 + k * 8
        w = 56 - k * 3
        cv.line(480 - w, y, 480 + w, y, 3, (255, 150, 80, 190 - k * 10))
    for (x, y, r) in [(80, 110, 30), (115, 100, 38), (150, 112, 28), (520, 80, 26), (555, 72, 34), (590, 84, 24)]:
        cv.circle(x, y, r, (250, 200, 210, 110))
    return cv

def pine_bamboo_plum():
    cv = Canvas(480, 420)
    # Bamboo: three stalks with their nodes and leaves.
    for x, top in [(300, 20), (345, 50), (392, 35)]:
        cv.line(x, top, x, 400, 16, BAMBOO)
        for y in range(top + 50, 400, 62):
            cv.line(x - 10, y, x + 10, y, 4, BAMBOO_DARK)
        for k, y in enumerate(range(top + 40, 330, 90)):
            d = 1 if k % 2 else -1
            cv.ellipse(x + d * 42, y + 10, 44, 9, BAMBOO_DARK, angle=d * 0.45)
            cv.ellipse(x + d * 36, y + 32, 38, 8, BAMBOO, angle=d * 0.7)
    # Pine: a bent trunk with clusters of needles.
    cv.line(70, 400, 120, 250, 22, BARK); cv.line(120, 250, 230, 160, 16, BARK); cv.line(120, 250, 60, 170, 12, BARK)
    for (x, y, rx) in [(230, 150, 70), (60, 160, 55), (150, 215, 60), (210, 95, 50)]:
        cv.ellipse(x, y + 6, rx, 26, (20, 70, 40))
        cv.ellipse(x, y, rx - 6, 22, PINE)
        for k in range(9):
            a = math.pi + k * math.pi / 8
            cv.line(x, y, x + math.cos(a) * rx * 0.9, y + math.sin(a) * 24, 2, (70, 140, 80))
    # Plum in front.
    for (x, y, r) in [(180, 330, 30), (235, 300, 26), (130, 365, 24), (260, 360, 22)]:
        blossom(cv, x, y, r, (214, 40, 80), turn=y * 0.02)
    return cv

def main():
    out = {
        os.path.join('干支', 'ひつじ.PNG'): (sheep, 'png'),
        os.path.join('梅', '紅梅.PNG'): (red_plum, 'png'),
        os.path.join('梅', '白梅.JPG'): (white_plum, 'jpeg'),
        os.path.join('富士山', '初日の出.JPG'): (first_sunrise, 'jpeg'),
        os.path.join('松竹梅', '松竹梅.PNG'): (pine_bamboo_plum, 'png'),
    }
    for path, (draw, kind) in out.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        cv = draw()
        if kind == 'png': cv.save_png(path)
        else: cv.save_jpeg(path)
        print(path)

if __name__ == '__main__':
    main()
