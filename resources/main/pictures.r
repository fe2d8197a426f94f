# Pictures: the splash, the screens' background, the buttons and the message-box icons.

resource 'PICT' 1500 { png "../images/splash.png" }
resource 'PICT' 2000 { png "../images/menu-background.png" }

resource 'PICT' 2001 { png "../images/button-addressbook.png" }
resource 'PICT' 2002 { png "../images/button-addressbook-pressed.png" }
resource 'PICT' 2003 { png "../images/button-addressbook-disabled.png" }
resource 'PICT' 2011 { png "../images/button-design.png" }
resource 'PICT' 2012 { png "../images/button-design-pressed.png" }
resource 'PICT' 2013 { png "../images/button-design-disabled.png" }
resource 'PICT' 2021 { png "../images/button-open.png" }
resource 'PICT' 2022 { png "../images/button-open-pressed.png" }
resource 'PICT' 2023 { png "../images/button-open-disabled.png" }
resource 'PICT' 2031 { png "../images/button-quit.png" }
resource 'PICT' 2032 { png "../images/button-quit-pressed.png" }
resource 'PICT' 2033 { png "../images/button-quit-disabled.png" }
resource 'PICT' 2041 { png "../images/button-back.png" }
resource 'PICT' 2042 { png "../images/button-back-pressed.png" }

# The colour icons of the message boxes (stop, note, caution), drawn from pictures of their IDs.
resource 'PICT' 0 { png "../images/icon-stop.png" }
resource 'PICT' 1 { png "../images/icon-note.png" }
resource 'PICT' 2 { png "../images/icon-caution.png" }

# Cursors beside the standard ones: resizing a grid's column (128) and row (129) by its line.
resource 'CURS' 128 {
    image {
        "......#..#......"
        "......#..#......"
        "......#..#......"
        "......#..#......"
        "...#..#..#..#..."
        "..##..#..#..##.."
        ".#######..#####."
        "#######..#######"
        ".#######..#####."
        "..##..#..#..##.."
        "...#..#..#..#..."
        "......#..#......"
        "......#..#......"
        "......#..#......"
        "......#..#......"
        "................"
    }
    mask {
        ".....######....."
        ".....######....."
        ".....######....."
        "...##########..."
        "..############.."
        ".##############."
        "################"
        "################"
        "################"
        ".##############."
        "..############.."
        "...##########..."
        ".....######....."
        ".....######....."
        ".....######....."
        ".....######....."
    }
    hotspot 7 7
}

resource 'CURS' 129 {
    image {
        ".......#........"
        "......###......."
        ".....#####......"
        "....#######....."
        ".......#........"
        ".......#........"
        "################"
        "................"
        "................"
        "################"
        ".......#........"
        ".......#........"
        "....#######....."
        ".....#####......"
        "......###......."
        ".......#........"
    }
    mask {
        "......###......."
        ".....#####......"
        "....#######....."
        "...#########...."
        "...#########...."
        "################"
        "################"
        "################"
        "################"
        "################"
        "################"
        "...#########...."
        "...#########...."
        "....#######....."
        ".....#####......"
        "......###......."
    }
    hotspot 7 7
}
