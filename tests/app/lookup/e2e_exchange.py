"""The address book's exchange with comma-separated files, checked by an independent reader and
writer (Python's csv module with the cp932 codec): a Shift-JIS file and a UTF-8 file with a
byte-order mark are imported with their columns paired in the dialog and a sender chosen, and
the whole book, commas, quotes and Japanese text included, is exported and read back field for
field."""

import csv
import os
import shutil
import sys

import e2e

program, book_tool = sys.argv[1:3]

EXPORT, IMPORT = "623 477", "717 477"
SOURCE_ROW1, ADD, OK = "300 187", "501 247", "743 509"
ITEM_Y = {"name": 205, "zip": 277, "address1": 295, "company": 331, "tel": 403}


def pair(order):
    """Pairs the file's columns in order: the first remaining column each time."""
    return "".join(f"click {SOURCE_ROW1}\nwait 2\nclick 650 {ITEM_Y[item]}\nwait 2\nclick {ADD}\nwait 2\n"
                   for item in order)


SJIS_ROWS = [["山田 太郎", "100-0005", "東京都千代田区丸の内1-1, 3F", "株式会社 \"見本\"", "03-1234-5678"],
             ["鈴木 花子", "530-0001", "大阪府大阪市北区梅田", "", "06-0000-0000"]]
UTF8_ROWS = [["高橋 一郎", "060-0041", "北海道札幌市中央区大通東", "𠮷野家, 本店", "011-000-0000"],
             ["渡辺 \"健\"", "900-0001", "沖縄県那覇市港町", "見本,商事", ""]]

run = e2e.Run(program, book_tool)
try:
    # A copy of the application folder, so that the file chooser starts on the user's desktop.
    run.copy_application()
    desktop = run.path("Desktop")
    os.makedirs(desktop)
    run.make_book(2)

    # Two files, each alone on the desktop when it is chosen.
    with open(os.path.join(desktop, "a-sjis.csv"), "w", encoding="cp932", newline="") as f:
        csv.writer(f, lineterminator="\r\n").writerows(SJIS_ROWS)
    staged = run.path("b-utf8.csv")
    with open(staged, "w", encoding="utf-8-sig", newline="") as f:
        csv.writer(f, lineterminator="\n").writerows(UTF8_ROWS)

    order = ["name", "zip", "address1", "company", "tel"]
    script = (e2e.START + "key 5 cmd\nwait 20\n"
              # The Shift-JIS file, for sender 2.
              + f"click {IMPORT}\nwait 20\nkey down\nkey return\nwait 20\n" + pair(order)
              + "down 681 468\nwait 2\nmove 681 488\nwait 2\nup 681 488\nwait 5\nscreenshot paired.png\n"
              + f"click {OK}\nwait 20\n")
    run.play(script + e2e.QUIT)
    os.remove(os.path.join(desktop, "a-sjis.csv"))
    shutil.move(staged, os.path.join(desktop, "b-utf8.csv"))
    # The UTF-8 file: the character without a Shift-JIS form is said first.
    run.play(e2e.START + "key 5 cmd\nwait 20\n"
             + f"click {IMPORT}\nwait 20\nkey down\nkey return\nwait 20\nscreenshot unconvertible.png\nkey return\nwait 20\n"
             + pair(order) + f"click {OK}\nwait 20\n"
             # The whole book out.
             + f"click {EXPORT}\nwait 20\ntype \"book.csv\"\nkey return\nwait 20\n" + e2e.QUIT)

    records = run.records()
    assert len(records) == 6, len(records)
    imported = records[2:]
    want = SJIS_ROWS + [[c.replace("𠮷", "？") for c in row] for row in UTF8_ROWS]
    for rec, row in zip(imported, want):
        got = [rec[1], rec[4], rec[5], rec[7], rec[11]]
        assert got == row, (got, row)
        assert rec[2] == "様" and rec[13] == "様", rec
    assert [r[14] for r in imported] == [1, 1, 0, 0], [r[14] for r in imported]

    # The save dialog starts where the last file dialog was.
    found = [os.path.join(d, "book.csv") for d, _, names in os.walk(run.home) if "book.csv" in names]
    assert len(found) == 1, found
    exported = found[0]
    with open(exported, "rb") as f:
        raw = f.read()
    assert raw.endswith(b"\r") and b"\n" not in raw and not raw.startswith(b"\xef\xbb\xbf")
    with open(exported, encoding="cp932", newline="") as f:
        rows = list(csv.reader(f))
    assert len(rows) == 6, len(rows)
    for row, rec in zip(rows, records):
        assert row == rec[:14], (row, rec[:14])
finally:
    run.close()
print("1 passed, 0 failed")
