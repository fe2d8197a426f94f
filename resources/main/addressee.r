# The addressee side of a postcard (100 x 148 mm, portrait), in tenths of a millimetre, each
# rectangle top left bottom right. Index: 1 postal code, 2 address, 3 company, 4 job title,
# 5 department, 6 name; the sender's 7 postal code, 8 address, 9 company, 10 job title,
# 11 department, 12 name, 13 e-mail, 14 telephone, 15 fax.
# The addressee's postal code spans the seven printed boxes (44.3 to 92.0 mm across, 12.0 to
# 20.0 mm down) so that each spread digit lands in its box; docs/addressee-layout.md.

# Vertical writing: the address in the right-hand columns, the name large down the middle, the
# sender block at the bottom left with its postal code below it.
resource 'RCT#' 3000 {
    rect 125 441 195 922
    rect 280 790 1180 930
    rect 320 700 1000 770
    rect 300 430 420 570
    rect 320 640 1000 700
    rect 440 420 1290 580
    rect 1300 60 1360 360
    rect 800 300 1270 370
    rect 800 260 1270 300
    rect 800 150 880 220
    rect 800 220 1270 260
    rect 880 110 1270 220
    rect 800 80 1270 110
    rect 800 50 1270 80
    rect 800 20 1270 50
}

# Horizontal writing: the address under the postal code, the name across the middle, the sender
# block along the foot with its postal code below it.
resource 'RCT#' 3001 {
    rect 125 441 195 922
    rect 270 120 420 900
    rect 440 120 500 900
    rect 560 120 610 420
    rect 500 120 550 900
    rect 620 220 780 900
    rect 1300 60 1360 360
    rect 1020 60 1100 640
    rect 1100 60 1140 640
    rect 1140 60 1180 220
    rect 1140 220 1180 640
    rect 1180 60 1280 640
    rect 1180 660 1220 960
    rect 1220 660 1260 960
    rect 1260 660 1300 960
}
