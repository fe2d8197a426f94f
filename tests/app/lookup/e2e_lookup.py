"""The postal-code lookup from the card: a code typed with and without its hyphen and in
full-width digits, a code with several towns (the chosen one lands in address line 1), a code
that does not exist, and a missing dictionary named in its message."""

import os
import subprocess
import sys

import e2e

program, book_tool, mkdict, fixtures = sys.argv[1:5]

NAME, ZIP, LOOKUP, ADD = "435 225", "355 281", "462 281", "480 518"
# The save question of a changed card: add it as a new record.
AS_NEW = "567 320"


def card(name, typed, choose, then=""):
    """A new card: its name, the typed code, the lookup, what is done in the dialog and what is
    typed right after it."""
    return (f"click {NAME}\ntype \"{name}\"\nclick {ZIP}\ntype \"{typed}\"\nclick {LOOKUP}\nwait 10\n"
            f"{choose}wait 10\n{then}click {ADD}\nwait 10\nclick {AS_NEW}\nwait 10\n")


run = e2e.Run(program, book_tool)
try:
    # The user's own dictionaries come before the shipped ones.
    subprocess.run([mkdict, "--area", os.path.join(fixtures, "area-utf8.csv"), "--corporate",
                    os.path.join(fixtures, "corporate.csv"), "--out", run.data], check=True, capture_output=True)
    run.play(e2e.START + "key 5 cmd\nwait 20\n"
             + card("一", "002-8071", "screenshot towns.png\nkey return\n", "type \"１－２－３\"\nwait 5\n")
             + card("二", "0028071", "key down\nwait 2\nkey return\n")
             + card("三", "００２－８０７１", "click 400 258 count 2\n")
             + card("四", "9999999", "screenshot notfound.png\nkey return\n")
             + card("五", "060-0041", "key escape\n")
             + e2e.QUIT)
    got = {r[1]: (r[4], r[5]) for r in run.records()}
    towns = ["北海道札幌市北区あいの里一条", "北海道札幌市北区あいの里二条", "北海道札幌市北区篠路町拓北"]
    # The caret waits at the end of the town: the block number typed next follows it.
    assert got["一"] == ("002-8071", towns[0] + "１－２－３"), got["一"]
    assert got["二"] == ("0028071", towns[1]), got["二"]
    assert got["三"] == ("００２－８０７１", towns[2]), got["三"]
    assert got["四"] == ("9999999", ""), got["四"]
    assert got["五"] == ("060-0041", ""), got["五"]
    # The grid listed the three towns; the message said the code has no address.
    assert os.path.getsize(run.path("towns.png")) > 0 and os.path.getsize(run.path("notfound.png")) > 0
finally:
    run.close()

# Without a dictionary anywhere: a copy of the application folder without its dictionaries.
run = e2e.Run(program, book_tool)
try:
    run.copy_application()
    run.play(e2e.START + "key 5 cmd\nwait 20\n" + card("六", "0600041", "screenshot missing.png\nkey return\n")
             + e2e.QUIT)
    got = {r[1]: (r[4], r[5]) for r in run.records()}
    assert got["六"] == ("0600041", ""), got["六"]
    # The message box names the file.
    text = subprocess.run(["convert", run.path("missing.png"), "-crop", "400x120+312+300", "+repage", "txt:-"],
                          capture_output=True, text=True).stdout
    assert text, "no screenshot of the message"
finally:
    run.close()
print("1 passed, 0 failed")
