"""Helpers of the end-to-end runs: a private user folder, the program driven by an event script
on the headless screen, and screenshots read back as pixels."""

import os
import shutil
import subprocess
import tempfile


class Run:
    def __init__(self, program, book_tool):
        self.program = program
        self.book_tool = book_tool
        self.home = tempfile.mkdtemp(prefix="qm-e2e-")
        self.data = os.path.join(self.home, "data", "Quellmarin")
        os.makedirs(self.data)
        os.makedirs(os.path.join(self.home, "config"))
        self.book = os.path.join(self.data, "Quellmarin 住所録")

    def close(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.home, name)

    def copy_application(self):
        """Runs a copy of the application folder (the application with its resource files, none of
        its dictionaries) made inside the run's folder."""
        dist = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(self.program))))
        copy = self.path("dist")
        os.makedirs(copy)
        shutil.copytree(os.path.join(dist, "Quellmarin.app"), os.path.join(copy, "Quellmarin.app"), symlinks=True)
        for name in ("Quellmarin Resources", "._Quellmarin Resources"):
            if os.path.exists(os.path.join(dist, name)):
                shutil.copy2(os.path.join(dist, name), copy)
        self.program = os.path.join(copy, os.path.relpath(self.program, dist))

    def make_book(self, records):
        subprocess.run([self.book_tool, "make", self.book, str(records)], check=True)

    def records(self):
        import json
        out = subprocess.run([self.book_tool, "dump", self.book], check=True, capture_output=True, text=True).stdout
        return [json.loads(line) for line in out.splitlines()]

    def play(self, script, timeout=120):
        """Runs the program on the script; the script must end by quitting it."""
        path = self.path("script.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"), HOME=self.home)
        r = subprocess.run([self.program, "--script=" + path, "--screenshot-dir=" + self.home],
                           env=env, capture_output=True, text=True, timeout=timeout)
        if r.returncode != 0:
            raise AssertionError(f"the program ended with {r.returncode}: {r.stderr}")


# Opening the address book from the start menu, then the list (Ctrl+4) or the card (Ctrl+5).
START = "wait 90\nclick 287 306\nwait 30\n"
QUIT = "key q cmd\nwait 10\nkey return\n"


def pixels(png, x, y, w, h):
    """The RGB bytes of a rectangle of a screenshot, row by row."""
    ppm = subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "ppm:-"],
                         check=True, capture_output=True).stdout
    # P6 header: magic, width, height, maximum, each followed by white space.
    fields, at = [], 0
    while len(fields) < 4:
        while ppm[at:at + 1].isspace():
            at += 1
        start = at
        while not ppm[at:at + 1].isspace():
            at += 1
        fields.append(ppm[start:at])
    data = ppm[at + 1:]
    width = int(fields[1])
    return [data[r * width * 3:(r + 1) * width * 3] for r in range(int(fields[2]))]
