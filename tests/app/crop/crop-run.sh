#!/bin/sh
# The program headless: a new portrait card, a photo added from the sample pictures through the
# file chooser, then cropped: a double click opens the crop dialog, the bottom-right handle is
# dragged with Shift, the crop moved, undone, redone, reset and dragged again by its top-left
# handle, and OK crops the photo on the card. A second double click and Cancel change nothing.
# The screenshots are compared with the reference pictures by ImageMagick.
. "$(dirname "$0")/../program-run.sh"
script="$out/crop-run.txt"
cat > "$script" <<SCRIPT
wait 90
key 3 cmd
wait 20
# 白紙から作る, portrait
click 310 350
wait 30
# 画像を入れる: 富士山, 初日の出.JPG
click 762 266
wait 20
click 323 232
key return
wait 10
click 330 178
key return
wait 30
# the photo's middle, twice
click 441 225 count 2
wait 30
screenshot $out/crop-opened.png
# the bottom-right handle with Shift: the proportions stay
drag 596 470 500 400 shift steps 10
wait 10
# the crop by its inside
drag 350 300 390 330 steps 8
wait 10
screenshot $out/crop-moved.png
# undo, redo
key z cmd
wait 10
key y cmd
wait 10
# 画像全体に戻す, then the top-left handle towards the sun
click 741 377
wait 10
drag 229 196 420 330 steps 10
wait 10
screenshot $out/crop-dialog.png
click 783 543
wait 30
screenshot $out/crop-card.png
# again, and キャンセル
click 441 225 count 2
wait 30
drag 500 300 540 320 steps 5
wait 10
click 668 543
wait 30
screenshot $out/crop-cancelled.png
key q cmd
wait 20
# いいえ: leave without saving
click 551 315
wait 20
key return
SCRIPT
run_program "$script" "crop run" "$@"
expect_shots crop-opened crop-moved crop-dialog crop-card crop-cancelled
# At most 1% of the pixels may differ by more than the fuzz.
for shot in crop-dialog crop-card; do
    expect_like "$out/$shot.png" "$fixtures/run-$shot.png" 7864 "$shot"
done
# Cancel left the card as OK had made it.
differing=$(compare -metric AE "$out/crop-card.png" "$out/crop-cancelled.png" null: 2>&1 || true)
if [ "${differing%%.*}" -ne 0 ]; then
    echo "Cancel changed the card in $differing pixels" >&2
    exit 1
fi
