#!/bin/sh
# The program headless: a new portrait card, a photo and a transparent PNG added from the sample
# pictures through the file chooser, the photo turned with the arrow keys, the PNG moved and
# resized with Shift, the design exported as JPEG and as PICT; then the exports are read by
# ImageMagick and compared with the reference pictures.
. "$(dirname "$0")/../program-run.sh"
script="$out/picture-run.txt"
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
screenshot $out/picture-chooser.png
click 323 232
key return
wait 10
click 330 178
key return
wait 30
screenshot $out/picture-photo.png
# turned by 17 degrees: one press and sixteen repeats
key right repeat 16
wait 10
screenshot $out/picture-turned.png
# 画像を入れる: 干支, ひつじ.PNG
click 762 266
wait 20
click 316 178
key return
wait 10
click 330 178
key return
wait 30
drag 442 247 442 420 steps 10
wait 10
drag 499 460 470 430 shift steps 10
wait 10
screenshot $out/picture-png.png
# JPEG で書き出す
key e cmd
wait 20
key c
key a
key r
key d
key .
key j
key p
key g
key return
wait 60
# PICT で書き出す
click 312 9
wait 5
click 350 215
wait 20
key c
key a
key r
key d
key .
key p
key i
key c
key t
key return
wait 60
screenshot $out/picture-exported.png
key q cmd
wait 20
screenshot $out/picture-quit.png
# いいえ: leave without saving
click 551 315
wait 20
screenshot $out/picture-after-quit.png
key return
SCRIPT
run_program "$script" "picture run" "$@"
expect_shots picture-chooser picture-photo picture-turned picture-png picture-exported picture-quit picture-after-quit
jpeg="$out/home/Desktop/card.jpg"
pict="$out/home/Desktop/card.pict"
info=$(identify -format '%w %h %x %y %U' "$jpeg")
if [ "$info" != "1179 1750 300 300 PixelsPerInch" ]; then
    echo "the JPEG export is $info" >&2
    exit 1
fi
info=$(identify -format '%w %h' "PICT:$pict")
if [ "$info" != "283 420" ]; then
    echo "the PICT export is $info" >&2
    exit 1
fi
# Pixels against the references (the JPEG at a quarter of its size): at most 1% may differ by
# more than the fuzz.
convert "$jpeg" -resize 25% "$out/card-jpeg-quarter.png"
convert "PICT:$pict" "$out/card-pict.png"
expect_like "$out/card-jpeg-quarter.png" "$fixtures/picture-card-jpeg-quarter.png" 1290 "the JPEG export"
expect_like "$out/card-pict.png" "$fixtures/picture-card-pict.png" 1188 "the PICT export"

# The sample search: サンプルから作る finds the chosen sample in its theme folder, turns the card
# to the picture's orientation (landscape) and adds it; its export is a landscape JPEG.
script="$out/picture-sample.txt"
cat > "$script" <<SCRIPT
wait 90
key 3 cmd
wait 20
click 510 350
wait 40
screenshot $out/picture-sample.png
key e cmd
wait 20
key s
key a
key m
key p
key l
key e
key .
key j
key p
key g
key return
wait 60
key q cmd
wait 20
click 551 315
wait 20
key return
SCRIPT
run_program "$script" "sample run" "$@"
expect_shots picture-sample
info=$(identify -format '%w %h %x %y' "$out/home/Desktop/sample.jpg")
if [ "$info" != "1750 1179 300 300" ]; then
    echo "the sample design's export is $info" >&2
    exit 1
fi
