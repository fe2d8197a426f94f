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

# 文字の入力: the text with its font, size, style, writing direction, effect and colours; the
# greetings and phrases (a double click takes one) and the senders' texts.
resource 'PPob' 4300 {
    object 'dlog' {
        int32 4300 pstring "文字の入力" rect -1 -1 423 559 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 320 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 14 int32 0 int32 -1 pstring "文字（改行で次の行）" int16 128 }
            # Tab and Shift-Tab go between the text and its size.
            object 'tabg' {
                children {
                    object 'view' { int32 12 int16 322 int16 152 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 19 int32 35 int32 0 int32 -1
                        int32 322 int32 152 int32 0 int32 0 int32 1 int32 1 bool false
                        children {
                            object 'brda' { int32 811 bool true int16 1 int16 1 int16 8 uint8 0xFF uint8 0xFF uint8 0xFF uint8 0xFF uint8 0xFF uint8 0xFF uint8 0xFF uint8 0xFF rgb 0x8888 0x8888 0x8888 rgb 0xFFFF 0xFFFF 0xFFFF }
                            object 'TxtV' { ostype 'Text' int16 316 int16 146 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 3 int32 3 int32 0 int32 -1
                                int32 316 int32 146 int32 0 int32 0 int32 1 int32 1 bool false uint16 0x7800 int16 128 int16 0 int16 0 int16 -1 uint32 0 }
                        }
                    }
                    object 'capt' { int32 2 int16 90 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 200 int32 0 int32 -1 pstring "差出人の住所:" int16 128 }
                    object 'bbut' { ostype 'Sndr' int16 130 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 196 int32 0 int32 -1 ostype 'Sndr' int32 0 int32 0 int32 0 int16 128 pstring "差出人を選ぶ" int16 1 int16 0 uint32 0 int16 0 int16 4301 }
                    object 'capt' { int32 3 int16 180 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 14 int32 0 int32 -1 pstring "フォント" int16 128 }
                    object 'popb' { ostype 'Font' int16 180 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 36 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "" int16 4300 int16 0 }
                    object 'capt' { int32 4 int16 60 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 72 int32 0 int32 -1 pstring "大きさ" int16 128 }
                    object 'etxt' { ostype 'Size' int16 50 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 420 int32 68 int32 0 int32 -1 int32 0 pstring "10" int16 128 int16 3 uint8 0x80 uint8 1 bool false }
                }
            }
            object 'capt' { int32 5 int16 60 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 476 int32 72 int32 0 int32 -1 pstring "ポイント" int16 128 }
            object 'chbx' { ostype 'Norm' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 102 int32 0 int32 -1 ostype 'Norm' int32 1 int32 0 int32 1 int16 128 pstring "標準" }
            object 'chbx' { ostype 'Bold' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 102 int32 0 int32 -1 ostype 'Bold' int32 0 int32 0 int32 1 int16 128 pstring "太字" }
            object 'chbx' { ostype 'Ital' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 488 int32 102 int32 0 int32 -1 ostype 'Ital' int32 0 int32 0 int32 1 int16 128 pstring "斜体" }
            object 'rgpv' {
                int32 6 int16 180 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 130 int32 0 int32 -1 int32 180 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'Vert'
                children {
                    object 'rdbt' { ostype 'Vert' int16 84 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "縦書き" }
                    object 'rdbt' { ostype 'Horz' int16 84 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 90 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "横書き" }
                }
            }
            object 'rgpv' {
                int32 7 int16 190 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 158 int32 0 int32 -1 int32 190 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'None'
                children {
                    object 'rdbt' { ostype 'None' int16 60 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "なし" }
                    object 'rdbt' { ostype 'Shad' int16 50 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 64 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "影" }
                    object 'rdbt' { ostype 'Outl' int16 76 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 114 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "ふち取り" }
                }
            }
            object 'capt' { int32 8 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 194 int32 0 int32 -1 pstring "文字の色" int16 128 }
            object 'cswt' { ostype 'TxCl' int16 40 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 450 int32 190 int32 0 int32 -1 ostype 'TxCl' int32 0 int32 0 int32 0 int16 128 pstring "文字の色を選んでください" rgb 0 0 0 }
            object 'capt' { int32 9 int16 90 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 360 int32 224 int32 0 int32 -1 pstring "影・ふちの色" int16 128 }
            object 'cswt' { ostype 'BkCl' int16 40 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 450 int32 220 int32 0 int32 -1 ostype 'BkCl' int32 0 int32 0 int32 0 int16 128 pstring "影・ふちの色を選んでください" rgb 0xFFFF 0xFFFF 0xFFFF }
            object 'capt' { int32 10 int16 255 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 254 int32 0 int32 -1 pstring "あいさつ（ダブルクリックで入れる）" int16 128 }
            object 'StrG' { ostype 'Gree' int16 255 int16 110 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 274 int32 0 int32 -1
                int32 255 int32 110 int32 0 int32 0 int32 1 int32 1 bool false
                int32 0 int32 1 int16 20 int16 238 int16 1 uint32 0x242E0000 uint8 0 uint8 0 uint8 1 uint8 0 uint8 1 uint8 1 int16 4301 }
            object 'capt' { int32 11 int16 255 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 285 int32 254 int32 0 int32 -1 pstring "添え書き" int16 128 }
            object 'StrG' { ostype 'Post' int16 255 int16 110 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 285 int32 274 int32 0 int32 -1
                int32 255 int32 110 int32 0 int32 0 int32 1 int32 1 bool false
                int32 0 int32 1 int16 20 int16 238 int16 1 uint32 0x242E0000 uint8 0 uint8 0 uint8 1 uint8 0 uint8 1 uint8 1 int16 4302 }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 330 int32 392 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 440 int32 392 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}

# Greetings: "/" is a line break.
resource 'STR#' 4301 {
    "謹賀新年"
    "賀正"
    "迎春"
    "明けましておめでとうございます"
    "新年あけまして/おめでとうございます"
    "謹んで新春のお慶びを/申し上げます"
    "旧年中は大変お世話になりました/本年もどうぞよろしくお願い申し上げます"
    "喪中につき年末年始のご挨拶を失礼させていただきます"
}

# Further phrases.
resource 'STR#' 4302 {
    "本年もよろしくお願いいたします"
    "皆様のご健康とご多幸を/お祈り申し上げます"
    "お元気ですか"
    "今年もよい一年になりますように"
    "寒さ厳しき折/どうぞご自愛ください"
    "元旦"
}

# The text dialog's messages: ^0 and ^1 are the smallest and the largest size it takes.
resource 'STR#' 4303 {
    "文字の大きさは ^0 から ^1 ポイントまでの数で入れてください。"
}

# The text dialog's font pop-up, filled with the installed families when it opens.
resource 'MENU' 4300 {
    title "フォント"
}

# The senders whose texts the text dialog can take.
resource 'MENU' 4301 {
    title "差出人"
    item "差出人 1"
    item "差出人 2"
    item "差出人 3"
}

# あて名面の設定: the fields' font and style (3311), which groups each sender's cards print
# (3312), or both (3310).
resource 'PPob' 3310 {
    object 'dlog' {
        int32 3310 pstring "あて名面の設定" rect -1 -1 329 399 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 18 int32 0 int32 -1 pstring "フォント" int16 128 }
            object 'popb' { ostype 'Font' int16 220 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 14 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "" int16 4300 int16 0 }
            object 'chbx' { ostype 'Norm' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 48 int32 0 int32 -1 ostype 'Norm' int32 1 int32 0 int32 1 int16 128 pstring "標準" }
            object 'chbx' { ostype 'Bold' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 48 int32 0 int32 -1 ostype 'Bold' int32 0 int32 0 int32 1 int16 128 pstring "太字" }
            object 'chbx' { ostype 'Ital' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 240 int32 48 int32 0 int32 -1 ostype 'Ital' int32 0 int32 0 int32 1 int16 128 pstring "斜体" }
            object 'capt' { int32 20 int16 360 int16 1 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 82 int32 0 int32 -1 pstring "" int16 128 }
            object 'capt' { int32 30 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 100 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 140 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 96 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 3 int16 128 pstring "" int16 4301 int16 0 }
            object 'capt' { int32 31 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 135 int32 0 int32 -1 pstring "あて名" int16 128 }
            object 'rgpv' {
                int32 40 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 132 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'AdOn'
                children {
                    object 'rdbt' { ostype 'AdOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'AdOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'AdOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'AdOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 32 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 167 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'rgpv' {
                int32 41 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 164 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'SdOn'
                children {
                    object 'rdbt' { ostype 'SdOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'SdOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'SdOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'SdOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 33 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 199 int32 0 int32 -1 pstring "差出人の電話番号" int16 128 }
            object 'rgpv' {
                int32 42 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 196 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'TlOn'
                children {
                    object 'rdbt' { ostype 'TlOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'TlOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'TlOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'TlOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 34 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 231 int32 0 int32 -1 pstring "差出人のFAX番号" int16 128 }
            object 'rgpv' {
                int32 43 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 228 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'FxOn'
                children {
                    object 'rdbt' { ostype 'FxOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'FxOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'FxOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'FxOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 290 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 280 int32 290 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}
resource 'PPob' 3311 {
    object 'dlog' {
        int32 3311 pstring "文字の設定" rect -1 -1 129 359 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 18 int32 0 int32 -1 pstring "フォント" int16 128 }
            object 'popb' { ostype 'Font' int16 220 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 14 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "" int16 4300 int16 0 }
            object 'chbx' { ostype 'Norm' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 48 int32 0 int32 -1 ostype 'Norm' int32 1 int32 0 int32 1 int16 128 pstring "標準" }
            object 'chbx' { ostype 'Bold' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 48 int32 0 int32 -1 ostype 'Bold' int32 0 int32 0 int32 1 int16 128 pstring "太字" }
            object 'chbx' { ostype 'Ital' int16 64 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 240 int32 48 int32 0 int32 -1 ostype 'Ital' int32 0 int32 0 int32 1 int16 128 pstring "斜体" }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 130 int32 90 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 240 int32 90 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}
resource 'PPob' 3312 {
    object 'dlog' {
        int32 3312 pstring "印刷する項目" rect -1 -1 239 399 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 30 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 18 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 140 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 14 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 3 int16 128 pstring "" int16 4301 int16 0 }
            object 'capt' { int32 31 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 53 int32 0 int32 -1 pstring "あて名" int16 128 }
            object 'rgpv' {
                int32 40 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 50 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'AdOn'
                children {
                    object 'rdbt' { ostype 'AdOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'AdOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'AdOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'AdOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 32 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 85 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'rgpv' {
                int32 41 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 82 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'SdOn'
                children {
                    object 'rdbt' { ostype 'SdOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'SdOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'SdOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'SdOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 33 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 117 int32 0 int32 -1 pstring "差出人の電話番号" int16 128 }
            object 'rgpv' {
                int32 42 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 114 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'TlOn'
                children {
                    object 'rdbt' { ostype 'TlOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'TlOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'TlOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'TlOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'capt' { int32 34 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 149 int32 0 int32 -1 pstring "差出人のFAX番号" int16 128 }
            object 'rgpv' {
                int32 43 int16 200 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 180 int32 146 int32 0 int32 -1 int32 200 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'FxOn'
                children {
                    object 'rdbt' { ostype 'FxOn' int16 90 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 ostype 'FxOn' int32 1 int32 0 int32 1 int16 128 pstring "印刷する" }
                    object 'rdbt' { ostype 'FxOf' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 2 int32 0 int32 -1 ostype 'FxOf' int32 0 int32 0 int32 1 int16 128 pstring "印刷しない" }
                }
            }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 200 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 280 int32 200 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}
