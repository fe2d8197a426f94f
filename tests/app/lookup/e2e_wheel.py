"""The wheel over the address list scrolls its table: what showed lower down before moves to
the top, and the header row stays."""

import sys

import e2e

program, book_tool = sys.argv[1], sys.argv[2]
run = e2e.Run(program, book_tool)
try:
    run.make_book(60)
    run.play(e2e.START + "key 4 cmd\nwait 30\nscreenshot before.png\n"
             "wheel 0 -3 500 400\nwait 10\nscreenshot after.png\n"
             "wheel 0 3 500 400\nwait 10\nscreenshot back.png\n" + e2e.QUIT)
    # The table's rows below its header, inside the scroller of the list view.
    box = (212, 290, 500, 180)
    before = e2e.pixels(run.path("before.png"), *box)
    after = e2e.pixels(run.path("after.png"), *box)
    back = e2e.pixels(run.path("back.png"), *box)
    assert before != after, "the wheel moved nothing"
    shifts = [k for k in range(1, 120) if after[:len(after) - k] == before[k:]]
    assert shifts, "the rows after the wheel are not the rows of before, moved up"
    print(f"moved up by {shifts[0]} pixels")
    assert back == before, "the wheel the other way does not bring the top back"
    header_box = (212, 221, 400, 8)
    assert e2e.pixels(run.path("before.png"), *header_box) == e2e.pixels(run.path("after.png"), *header_box)
finally:
    run.close()
print("1 passed, 0 failed")
