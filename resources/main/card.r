# The card design: its screens, pictures, default rectangles, texts and cursors.

# Pane data: id, width, height, visible, enabled, bindings (l t r b), left, top, user constant, -1.
# View data after it: image width and height, scroll position, scroll unit, reconcile.

# 年賀状をつくる: the orientation of the new card and how to start it.
resource 'PPob' 2100 {
    object 'view' {
        int32 2100 int16 640 int16 440 bool false bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false
        children {
            object 'pict' { int32 1 int16 640 int16 440 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000 }
            object 'capt' { int32 2 int16 400 int16 30 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 16 int32 0 int32 -1 pstring "年賀状をつくる" int16 130 }
            object 'capt' { int32 3 int16 560 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 40 int32 84 int32 0 int32 -1 pstring "はがきの向きを選んでから、デザインの始め方を選んでください。" int16 128 }
            object 'rgpv' {
                int32 4 int16 400 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 120 int32 110 int32 0 int32 -1 int32 400 int32 64 int32 0 int32 0 int32 1 int32 1 bool false ostype 'Port'
                children {
                    object 'pict' { int32 5 int16 40 int16 56 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 4 int32 0 int32 -1 int32 40 int32 56 int32 0 int32 0 int32 1 int32 1 bool false int16 2101 }
                    object 'rdbt' { ostype 'Port' int16 110 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 50 int32 22 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "縦向き" }
                    object 'pict' { int32 6 int16 56 int16 40 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 200 int32 12 int32 0 int32 -1 int32 56 int32 40 int32 0 int32 0 int32 1 int32 1 bool false int16 2102 }
                    object 'rdbt' { ostype 'Land' int16 110 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 266 int32 22 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "横向き" }
                }
            }
            object 'CBtn' { ostype 'Page' int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 60 int32 196 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2011 int16 2012 int16 2013 bool false ostype 'Page' }
            object 'capt' { int32 20 int16 170 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 35 int32 302 int32 0 int32 -1 pstring "白紙から作る" int16 132 }
            object 'capt' { int32 30 int16 170 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 35 int32 326 int32 0 int32 -1 pstring "選んだ向きのはがきで始めます" int16 133 }
            object 'CBtn' { ostype 'Srch' int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 260 int32 196 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2111 int16 2112 int16 2113 bool false ostype 'Srch' }
            object 'capt' { int32 21 int16 170 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 235 int32 302 int32 0 int32 -1 pstring "サンプルから作る" int16 132 }
            object 'capt' { int32 31 int16 170 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 235 int32 326 int32 0 int32 -1 pstring "見本の絵柄から始めます" int16 133 }
            object 'capt' { ostype 'sFil' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "初日の出" int16 128 }
            object 'CBtn' { int32 12 int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 460 int32 196 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2021 int16 2022 int16 2023 bool false int32 3 }
            object 'capt' { int32 22 int16 170 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 435 int32 302 int32 0 int32 -1 pstring "デザインを開く" int16 132 }
            object 'capt' { int32 32 int16 170 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 435 int32 326 int32 0 int32 -1 pstring "保存したデザインを開きます" int16 133 }
            object 'CBtn' { int32 10 int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 380 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 2041 bool false ostype 'Menu' }
            object 'capt' { int32 11 int16 200 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 80 int32 386 int32 0 int32 -1 pstring "スタートメニューに戻る" int16 128 }
        }
    }
}

# デザイン: the card on the left in a scroller, the tools on the right.
resource 'PPob' 4000 {
    object 'NYCV' {
        int32 4000 int16 640 int16 440 bool false bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
            object 'sclv' {
                ostype 'Scrl' int16 500 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 500 int32 440 int32 0 int32 0 int32 1 int32 1 bool false
                int16 0 int16 0 int16 0 int16 0 int16 0 ostype 'ScBv' bool true
                children {
                    object 'CApV' { ostype 'ScBv' int16 484 int16 424 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 484 int32 492 int32 0 int32 0 int32 16 int32 16 bool true
                        uint16 0 uint16 0 uint16 0 uint16 0xB4B4 uint16 0xACAC uint16 0xA0A0 }
                }
            }
            object 'CApV' {
                ostype 'SBck' int16 140 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 500 int32 0 int32 0 int32 -1 int32 140 int32 440 int32 0 int32 0 int32 1 int32 1 bool false
                uint16 0 uint16 0 uint16 0 uint16 0xF1F1 uint16 0xDBDB uint16 0xA7A7
                children {
                    object 'capt' { int32 1 int16 140 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 10 int32 0 int32 -1 pstring "デザイン" int16 132 }
                    object 'capt' { int32 2 int16 120 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 40 int32 0 int32 -1 pstring "差出人" int16 128 }
                    object 'popb' { ostype 'PSdr' int16 120 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 58 int32 0 int32 -1 int32 0 int32 1 int32 1 int32 3 int16 128 pstring "" int16 4000 int16 0 }
                    object 'pbut' { ostype 'Send' int16 120 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 82 int32 0 int32 -1 ostype 'Send' int32 0 int32 0 int32 0 int16 128 pstring "差出人を貼る" bool false }
                    object 'pbut' { ostype 'Text' int16 120 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 118 int32 0 int32 -1 ostype 'Text' int32 0 int32 0 int32 0 int16 128 pstring "文字を入れる" bool false }
                    object 'pbut' { ostype 'Pict' int16 120 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 146 int32 0 int32 -1 ostype 'Pict' int32 0 int32 0 int32 0 int16 128 pstring "画像を入れる" bool false }
                    object 'pbut' { ostype 'Frnt' int16 58 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 182 int32 0 int32 -1 ostype 'Frnt' int32 0 int32 0 int32 0 int16 128 pstring "前面へ" bool false }
                    object 'pbut' { ostype 'Back' int16 58 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 72 int32 182 int32 0 int32 -1 ostype 'Back' int32 0 int32 0 int32 0 int16 128 pstring "背面へ" bool false }
                    object 'pbut' { ostype 'Del ' int16 120 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 210 int32 0 int32 -1 int32 15 int32 0 int32 0 int32 0 int16 128 pstring "削除" bool false }
                    object 'pbut' { ostype 'ScUp' int16 58 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 246 int32 0 int32 -1 ostype 'ScUp' int32 0 int32 0 int32 0 int16 128 pstring "拡大" bool false }
                    object 'pbut' { ostype 'ScDn' int16 58 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 72 int32 246 int32 0 int32 -1 ostype 'ScDn' int32 0 int32 0 int32 0 int16 128 pstring "縮小" bool false }
                    object 'CApV' {
                        ostype 'ABck' int16 120 int16 58 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 282 int32 0 int32 -1 int32 120 int32 58 int32 0 int32 0 int32 1 int32 1 bool false
                        uint16 0 uint16 0 uint16 0 uint16 0xDFDF uint16 0xBFBF uint16 0x7272
                        children {
                            object 'capt' { int32 3 int16 110 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 6 int32 4 int32 0 int32 -1 pstring "画像の角度" int16 128 }
                            object 'slid' { ostype 'Angl' int16 108 int16 22 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 6 int32 28 int32 0 int32 -1 ostype 'Angl' int32 0 int32 -180 int32 180 int16 128 pstring "" bool true bool false }
                        }
                    }
                    object 'pbut' { ostype 'TLrt' int16 120 int16 24 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 350 int32 0 int32 -1 ostype 'TLrt' int32 0 int32 0 int32 0 int16 128 pstring "ネットで注文" bool false }
                    object 'pbut' { ostype 'Menu' int16 120 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 10 int32 404 int32 0 int32 -1 ostype 'Menu' int32 0 int32 0 int32 0 int16 128 pstring "スタートメニューへ" bool false }
                }
            }
        }
    }
}

# The portrait and landscape postcards on their backgrounds; the sizes are set by the zoom.
resource 'PPob' 4100 {
    object 'PBsV' {
        int32 4100 int16 325 int16 482 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 88 int32 5 int32 0 int32 -1 int32 325 int32 482 int32 0 int32 0 int32 1 int32 1 bool false int16 4101
        children {
            object 'Pcvw' { ostype 'Pcvw' int16 325 int16 482 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 325 int32 482 int32 0 int32 0 int32 1 int32 1 bool false }
        }
    }
}
resource 'PPob' 4200 {
    object 'PBsV' {
        int32 4200 int16 482 int16 325 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 5 int32 88 int32 0 int32 -1 int32 482 int32 325 int32 0 int32 0 int32 1 int32 1 bool false int16 4201
        children {
            object 'Pcvw' { ostype 'Pcvw' int16 482 int16 325 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 482 int32 325 int32 0 int32 0 int32 1 int32 1 bool false }
        }
    }
}

# Pasting the sender block: vertical or horizontal writing.
resource 'PPob' 4500 {
    object 'dlog' {
        int32 4500 pstring "" rect -1 -1 159 339 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 300 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 18 int32 0 int32 -1 pstring "差出人の書き方を選んでください。" int16 128 }
            object 'rgpv' {
                int32 2 int16 300 int16 60 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 40 int32 46 int32 0 int32 -1 int32 300 int32 60 int32 0 int32 0 int32 1 int32 1 bool false ostype 'Vert'
                children {
                    object 'rdbt' { ostype 'Vert' int16 200 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 4 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "縦書き" }
                    object 'rdbt' { ostype 'Horz' int16 200 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 30 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "横書き" }
                }
            }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 118 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "貼り付ける" bool true }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 110 int32 118 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
        }
    }
}

resource 'PICT' 2101 { png "../images/orientation-portrait.png" }
resource 'PICT' 2102 { png "../images/orientation-landscape.png" }
resource 'PICT' 2111 { png "../images/button-sample.png" }
resource 'PICT' 2112 { png "../images/button-sample-pressed.png" }
resource 'PICT' 2113 { png "../images/button-sample-disabled.png" }
resource 'PICT' 4100 { png "../images/card-portrait-big.png" }
resource 'PICT' 4101 { png "../images/card-portrait-small.png" }
resource 'PICT' 4200 { png "../images/card-landscape-big.png" }
resource 'PICT' 4201 { png "../images/card-landscape-small.png" }

# Default rectangles in tenths of a millimetre (top, left, bottom, right) on the 100 x 148 mm
# card: 1 picture, 2 text, then the sender block: 3 postal code, 4 address, 5 company,
# 6 department, 7 job title, 8 name, 9 joint name, 10 e-mail, 11 telephone and fax.
#
# A card in its own writing direction lays out without overlaps: the picture (centred across
# the card at rectangle 1's top), the text and the sender block. A text turned to the other
# direction keeps its centre, so rectangle 2 is long enough both ways for a greeting such as
# "Happy New Year 2026" at 20 points (78 mm). Sender rows are 3.8 mm high (7.6 mm for two
# lines) and columns 4 mm wide (8 mm), what ten points need on the design view's small size;
# the paste makes an item smaller where its text would not fit its frame at ten points.
#
# Portrait: the picture at the top; the text below it in the middle (vertical: 18 x 78 mm,
# turned: 78 x 18 mm across the card above the horizontal sender block); the sender block
# along the foot in rows, or in columns of 94 mm at the left.
resource 'RCT#' 4000 {
    rect 60 80 480 920
    rect 520 500 1300 680
    rect 1020 60 1058 940
    rect 1058 60 1134 940
    rect 1134 60 1172 940
    rect 1172 60 1210 940
    rect 1210 60 1248 940
    rect 1248 60 1286 940
    rect 1286 60 1324 940
    rect 1324 60 1362 940
    rect 1362 60 1438 940
}
# Landscape: the sender block at the right (rows at the foot, or columns of 93 mm); the
# picture beside it, centred across the card; the text below the picture (horizontal:
# 86 x 20 mm, turned: 20 mm wide from 41 mm down).
resource 'RCT#' 4001 {
    rect 60 500 700 980
    rect 740 60 940 920
    rect 540 1000 578 1440
    rect 578 1000 654 1440
    rect 654 1000 692 1440
    rect 692 1000 730 1440
    rect 730 1000 768 1440
    rect 768 1000 806 1440
    rect 806 1000 844 1440
    rect 844 1000 882 1440
    rect 882 1000 958 1440
}
# The sender block in vertical writing: columns from right to left. Items 1 and 2 are not read
# from these lists; they repeat 4000 and 4001.
resource 'RCT#' 4002 {
    rect 60 80 480 920
    rect 520 500 1300 680
    rect 500 440 1440 480
    rect 500 360 1440 440
    rect 500 320 1440 360
    rect 500 280 1440 320
    rect 500 240 1440 280
    rect 500 200 1440 240
    rect 500 160 1440 200
    rect 500 120 1440 160
    rect 500 40 1440 120
}
resource 'RCT#' 4003 {
    rect 60 500 700 980
    rect 740 60 940 920
    rect 40 1400 970 1440
    rect 40 1320 970 1400
    rect 40 1280 970 1320
    rect 40 1240 970 1280
    rect 40 1200 970 1240
    rect 40 1160 970 1200
    rect 40 1120 970 1160
    rect 40 1080 970 1120
    rect 40 1000 970 1080
}

resource 'STR#' 4000 {
    "デザインが変更されています。保存しますか？"
    "デザインを保存できませんでした。"
    "選択したものを削除しますか？"
    "画像を読み込めませんでした。"
    "差出人の氏名または会社名を、住所録の差出人の画面で入力してください。"
    "画像を追加できませんでした。ファイルが壊れているか、画像ではないか、大きすぎます。"
    "このデザインの^0の画像は、データが壊れているため正しく表示できません。デザインのほかの部分はそのまま開いています。"
    "^0枚目（^1）"
    "、"
    "ほか^0枚"
}

# Where on the card a picture lies, by ninths from the top left, for the message of item 7 above.
resource 'STR#' 4001 {
    "左上"
    "上"
    "右上"
    "左"
    "中央"
    "右"
    "左下"
    "下"
    "右下"
}

# The sender chosen for the sender block.
resource 'MENU' 4000 {
    title ""
    item "差出人 1"
    item "差出人 2"
    item "差出人 3"
}

# Resize cursors over the selection handles.
resource 'CURS' 7001 {
    image {
        ".......#........"
        "......###......."
        ".....#####......"
        "....#######....."
        ".......#........"
        ".......#........"
        ".......#........"
        ".......#........"
        ".......#........"
        ".......#........"
        ".......#........"
        "....#######....."
        ".....#####......"
        "......###......."
        ".......#........"
        "................"
    }
    hotspot 7 7
}
resource 'CURS' 7002 {
    image {
        "................"
        "................"
        "................"
        "................"
        "...#.......#...."
        "..##.......##..."
        ".###.......###.."
        "#############..."
        ".###.......###.."
        "..##.......##..."
        "...#.......#...."
        "................"
        "................"
        "................"
        "................"
        "................"
    }
    hotspot 7 6
}
resource 'CURS' 7003 {
    image {
        "................"
        ".........######."
        "..........#####."
        "...........####."
        "..........#####."
        ".........###.##."
        "........###...#."
        ".......###......"
        "......###......."
        ".#...###........"
        ".##.###........."
        ".#####.........."
        ".####..........."
        ".#####.........."
        ".######........."
        "................"
    }
    hotspot 8 7
}
resource 'CURS' 7004 {
    image {
        "................"
        ".######........."
        ".#####.........."
        ".####..........."
        ".#####.........."
        ".##.###........."
        ".#...###........"
        "......###......."
        ".......###......"
        "........###...#."
        ".........###.##."
        "..........#####."
        "...........####."
        "..........#####."
        ".........######."
        "................"
    }
    hotspot 8 8
}
