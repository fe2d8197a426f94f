# The crop editor: its dialog, the names of its undo steps and the cursors over its
# handles and objects (docs/view-resources.md).

# 画像のトリミング: 左に画像と残す範囲の枠、右に仕上がりの見本。ウィンドウの大きさは変えられる。
resource 'PPob' 20250 {
    object 'dlog' {
        int32 20250 pstring "画像のトリミング" rect -1 -1 479 679 int16 5 uint32 0x0B96
        int16 520 int16 400 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 640 int16 34 bool true bool true uint8 1 uint8 1 uint8 1 uint8 0 int32 20 int32 12 int32 0 int32 -1 pstring "枠や四隅のつまみをドラッグして、残す範囲を決めてください。Shift キーを押しながら四隅をドラッグすると、縦横の比率を保ちます。" int16 128 }
            object 'view' {
                ostype 'EdAr' int16 440 int16 370 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 20 int32 52 int32 0 int32 -1
                int32 440 int32 370 int32 0 int32 0 int32 1 int32 1 bool false
                children {
                    object 'DSVw' {
                        ostype 'DSVw' int16 440 int16 370 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1
                        int32 440 int32 370 int32 0 int32 0 int32 1 int32 1 bool false
                    }
                }
            }
            object 'capt' { int32 2 int16 180 int16 18 bool true bool true uint8 0 uint8 1 uint8 1 uint8 0 int32 480 int32 52 int32 0 int32 -1 pstring "仕上がり" int16 128 }
            object 'view' {
                ostype 'PvAr' int16 180 int16 180 bool true bool true uint8 0 uint8 1 uint8 1 uint8 0 int32 480 int32 74 int32 0 int32 -1
                int32 180 int32 180 int32 0 int32 0 int32 1 int32 1 bool false
                children {
                    object 'DSVw' {
                        ostype 'Prvw' int16 180 int16 180 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1
                        int32 180 int32 180 int32 0 int32 0 int32 1 int32 1 bool false
                    }
                }
            }
            object 'pbut' { ostype 'Rest' int16 180 int16 24 bool true bool true uint8 0 uint8 1 uint8 1 uint8 0 int32 480 int32 270 int32 0 int32 -1 ostype 'Rest' int32 0 int32 0 int32 0 int16 128 pstring "画像全体に戻す" bool false }
            object 'pbut' { ostype 'Cncl' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 1 uint8 1 int32 448 int32 436 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 1 uint8 1 int32 564 int32 436 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}

# The undo and redo items of the crop editor: 1 the Undo word, 2 the Redo word, 3 the joiner,
# then the names of the edits (8 create, 9 move, 10 resize, 11 duplicate, 12 rotate).
resource 'STR#' 30001 {
    "を取り消す"
    "をやり直す"
    ""
    ""
    ""
    ""
    ""
    "範囲の作成"
    "範囲の移動"
    "範囲の大きさの変更"
    "範囲の複製"
    "範囲の回転"
}

# Resize up and down (top and bottom handles).
resource 'CURS' 30000 {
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
# Resize left and right (side handles).
resource 'CURS' 30001 {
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
# Resize along the rising diagonal (bottom-left and top-right handles).
resource 'CURS' 30002 {
    image {
        "................"
        "..........######"
        "...........#####"
        "............####"
        "...........#####"
        "..........###.##"
        ".........###...#"
        "........###....."
        ".......###......"
        "#.....###......."
        "##.#.###........"
        "#####..........."
        "####............"
        "#####..........."
        "######.........."
        "................"
    }
    hotspot 7 7
}
# Resize along the falling diagonal (top-left and bottom-right handles).
resource 'CURS' 30003 {
    image {
        "................"
        "######.........."
        "#####..........."
        "####............"
        "#####..........."
        "##.###.........."
        "#...###........."
        ".....###........"
        "......###......."
        ".......###.....#"
        "........###.#.##"
        "...........#####"
        "............####"
        "...........#####"
        "..........######"
        "................"
    }
    hotspot 7 7
}
# Over a draw object.
resource 'CURS' 30005 {
    image {
        "#..............."
        "##.............."
        "#.#............."
        "#..#............"
        "#...#..........."
        "#....#.........."
        "#.....#........."
        "#......#........"
        "#.......#......."
        "#....#####......"
        "#..#.#.........."
        "#.#.#.#........."
        "##..#..#........"
        "#..#####........"
        "................"
        "................"
    }
    hotspot 0 0
}
# Turn (rotate handles).
resource 'CURS' 30006 {
    image {
        "................"
        ".....######....."
        "...##......##..."
        "..#..........#.."
        ".#............#."
        ".#............#."
        "#..............#"
        "#..............#"
        "#..............#"
        "#.........#....#"
        ".#.......###..#."
        ".#......#####.#."
        "..#.........##.."
        "...##......##..."
        ".....######....."
        "................"
    }
    hotspot 7 7
}
