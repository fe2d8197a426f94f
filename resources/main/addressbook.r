# The address book's screens: the book with its modes and the screen of each mode
# (docs/view-resources.md). The main window's content is 640 x 440.

# The book: a switcher over the five mode views.
resource 'PPob' 3000 {
    object 'AdBV' {
        int32 3000 int16 640 int16 440 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 5 int16 3100 int16 3200 int16 3300 int16 3400 int16 5001
    }
}

# The address list (mode 0).
resource 'PPob' 3100 {
    object 'AdLV' {
        int32 3100 int16 640 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
        object 'CApV' { ostype 'SBck' int16 640 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 64 int32 0 int32 0 int32 1 int32 1 bool false rgb 0xFFFF 0xFFFF 0xFFFF rgb 0xB1B1 0x0E0E 0x1111
            children {
                object 'capt' { int32 2 int16 100 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 14 int32 0 int32 -1 pstring "住所録" int16 130 }
                object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 22 int32 0 int32 -1 pstring "あて名の一覧" int16 135 }
                object 'capt' { int32 4 int16 150 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 24 int32 0 int32 -1 pstring "スタートメニューへ" int16 139 }
                object 'CBtn' { ostype 'Menu' int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 580 int32 16 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 32767 bool false ostype 'Menu' }
            }
        }
            object 'capt' { int32 10 int16 110 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 80 int32 0 int32 -1 pstring "差出人で絞り込む" int16 128 }
            object 'popb' { ostype 'PSdr' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 132 int32 76 int32 0 int32 -1 int32 0 int32 1 int32 1 int32 4 int16 128 pstring "" int16 3100 int16 0
                children { object 'PCmd' { int32 0 bool true ostype 'PSdr' bool true } } }
            object 'pbut' { ostype 'SAll' int16 92 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 336 int32 75 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "すべて選択" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'SAll' bool true } } }
            object 'pbut' { ostype 'Clea' int16 92 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 432 int32 75 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "選択を解除" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Clea' bool true } } }
            object 'pbut' { ostype 'Rvrs' int16 92 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 528 int32 75 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "選択を反転" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Rvrs' bool true } } }
            object 'SclV' { int32 11 int16 608 int16 274 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 16 int32 108 int32 0 int32 -1 int32 608 int32 274 int32 0 int32 0 int32 1 int32 1 bool false int16 0 int16 0 int16 0 int16 0 int16 0 ostype 'Tabl' bool true
                children {
                    object 'ATab' { ostype 'Tabl' int16 592 int16 258 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 592 int32 258 int32 0 int32 0 int32 1 int32 1 bool true
                    uint8 1 uint16 18 uint16 100 uint8 3 bool false uint32 0 uint32 0 int32 -1
                    int16 140 int32 0 int32 0 uint16 0 int16 0 bool false
                    uint8 0 uint8 0 uint16 1 ostype 'Tabl' uint8 1 uint8 1 int16 0 }
                }
            }
            object 'pbut' { ostype 'Del ' int16 88 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "削除…" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Del ' bool true } } }
            object 'pbut' { ostype 'Dcsn' int16 88 int16 24 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "決定" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Dcsn' bool true } } }
            object 'pbut' { ostype 'Card' int16 112 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 140 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "1件ずつ編集" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Card' bool true } } }
            object 'pbut' { ostype 'BkDs' int16 112 int16 24 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 140 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "デザインに戻る" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Card' bool true } } }
            object 'pbut' { ostype 'Layo' int16 116 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 258 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "あて名面の印刷" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Layo' bool true } } }
            object 'pbut' { ostype 'LtPt' int16 116 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 380 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "住所一覧の印刷" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'LtPt' bool true } } }
            object 'pbut' { ostype 'Sndr' int16 112 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 502 int32 394 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "差出人の設定" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Sndr' bool true } } }
        }
    }
}

# あて名面: one selected record at a time on the addressee side, in either writing direction.
resource 'PPob' 3300 {
    object 'AdPV' {
        int32 3300 int16 640 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
        object 'CApV' { ostype 'SBck' int16 640 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 64 int32 0 int32 0 int32 1 int32 1 bool false rgb 0xFFFF 0xFFFF 0xFFFF rgb 0xB1B1 0x0E0E 0x1111
            children {
                object 'capt' { int32 2 int16 100 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 14 int32 0 int32 -1 pstring "住所録" int16 130 }
                object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 22 int32 0 int32 -1 pstring "あて名面" int16 135 }
                object 'capt' { int32 4 int16 150 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 24 int32 0 int32 -1 pstring "スタートメニューへ" int16 139 }
                object 'CBtn' { ostype 'Menu' int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 580 int32 16 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 32767 bool false ostype 'Menu' }
            }
        }
            object 'Asvw' { ostype 'Site' int16 236 int16 350 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 30 int32 74 int32 0 int32 -1 int32 236 int32 350 int32 0 int32 0 int32 1 int32 1 bool false }
            object 'capt' { int32 10 int16 300 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 76 int32 0 int32 -1 pstring "選んだ住所を1件ずつ表示します。" int16 137 }
            object 'pbut' { ostype 'Prev' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 104 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "前の住所" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Prev' bool true } } }
            object 'pbut' { ostype 'Next' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 410 int32 104 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "次の住所" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Next' bool true } } }
            object 'capt' { int32 11 int16 300 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 148 int32 0 int32 -1 pstring "書きかた" int16 137 }
            object 'rgpv' {
                int32 12 int16 220 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 170 int32 0 int32 -1 int32 220 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'Vert'
                children {
                    object 'rdbt' { ostype 'Vert' int16 96 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "縦書き"
                    children { object 'PCmd' { int32 0 bool true ostype 'Vert' bool false } } }
                    object 'rdbt' { ostype 'Horz' int16 96 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 110 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "横書き"
                    children { object 'PCmd' { int32 0 bool true ostype 'Horz' bool false } } }
                }
            }
            object 'capt' { int32 13 int16 300 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 204 int32 0 int32 -1 pstring "差出人の欄" int16 137 }
            object 'rgpv' {
                int32 14 int16 220 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 226 int32 0 int32 -1 int32 220 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'SdSh'
                children {
                    object 'rdbt' { ostype 'SdSh' int16 96 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "表示する"
                    children { object 'PCmd' { int32 0 bool true ostype 'SdSh' bool false } } }
                    object 'rdbt' { ostype 'SdHd' int16 96 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 110 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "表示しない"
                    children { object 'PCmd' { int32 0 bool true ostype 'SdHd' bool false } } }
                }
            }
            object 'pbut' { ostype 'Swit' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 264 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "レイアウトを元に戻す" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Swit' bool true } } }
            object 'pbut' { ostype 'Set1' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 300 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "文字の設定…" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Set1' bool true } } }
            object 'pbut' { ostype 'Set2' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 332 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "印刷する項目…" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'Set2' bool true } } }
            object 'pbut' { ostype 'Prnt' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 364 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "あて名面を印刷…" bool false
            children { object 'PCmd' { int32 0 bool true int32 9 bool true } } }
            object 'pbut' { ostype 'List' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 400 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "住所の一覧に戻る" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'List' bool true } } }
        }
    }
}

# The addressee side's messages: 1 a damaged layout replaced, 2 a layout that could not be saved.
resource 'STR#' 3300 {
    "保存されていたあて名面のレイアウトが読めなかったため、標準のレイアウトで表示します。"
    "あて名面のレイアウトを住所録ファイルに保存できませんでした。ディスクの空きを確かめてください。"
}

# 住所一覧の印刷: the selected records as a ruled list, the columns chosen with the check boxes,
# the preview shaped like the paper (its area holds any paper upright or turned).
resource 'PPob' 3400 {
    object 'AdLP' {
        int32 3400 int16 640 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
        object 'CApV' { ostype 'SBck' int16 640 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 64 int32 0 int32 0 int32 1 int32 1 bool false rgb 0xFFFF 0xFFFF 0xFFFF rgb 0xB1B1 0x0E0E 0x1111
            children {
                object 'capt' { int32 2 int16 100 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 14 int32 0 int32 -1 pstring "住所録" int16 130 }
                object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 22 int32 0 int32 -1 pstring "住所一覧の印刷" int16 135 }
                object 'capt' { int32 4 int16 150 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 24 int32 0 int32 -1 pstring "スタートメニューへ" int16 139 }
                object 'CBtn' { ostype 'Menu' int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 580 int32 16 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 32767 bool false ostype 'Menu' }
            }
        }
            object 'capt' { int32 10 int16 356 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 80 int32 0 int32 -1 pstring "選んだ住所を一覧表にして印刷します。" int16 137 }
            object 'capt' { int32 11 int16 356 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 108 int32 0 int32 -1 pstring "印刷する項目" int16 137 }
            object 'CApV' { ostype 'KBck' int16 356 int16 160 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 132 int32 0 int32 -1 int32 356 int32 160 int32 0 int32 0 int32 1 int32 1 bool false rgb 0x0000 0x0000 0x0000 rgb 0xDFDF 0xBFBF 0x7272
            children {
                object 'chbx' { ostype 'Ck01' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 12 int32 14 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "番号" }
                object 'chbx' { ostype 'Ck02' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 12 int32 42 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "フリガナ" }
                object 'chbx' { ostype 'Ck03' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 12 int32 70 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "名前" }
                object 'chbx' { ostype 'Ck04' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 12 int32 98 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "敬称" }
                object 'chbx' { ostype 'Ck14' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 12 int32 126 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "連名" }
                object 'chbx' { ostype 'Ck15' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 116 int32 14 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "連名敬称" }
                object 'chbx' { ostype 'Ck05' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 116 int32 42 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "郵便番号" }
                object 'chbx' { ostype 'Ck06' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 116 int32 70 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "住所1" }
                object 'chbx' { ostype 'Ck07' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 116 int32 98 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "住所2" }
                object 'chbx' { ostype 'Ck08' int16 100 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 116 int32 126 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "会社名" }
                object 'chbx' { ostype 'Ck09' int16 124 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 14 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "役職" }
                object 'chbx' { ostype 'Ck10' int16 124 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 42 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "部署名" }
                object 'chbx' { ostype 'Ck11' int16 124 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 70 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "E-Mailアドレス" }
                object 'chbx' { ostype 'Ck12' int16 124 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 98 int32 0 int32 -1 ostype 'CkBx' int32 1 int32 0 int32 1 int16 128 pstring "Tel" }
                object 'chbx' { ostype 'Ck13' int16 124 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 220 int32 126 int32 0 int32 -1 ostype 'CkBx' int32 0 int32 0 int32 1 int16 128 pstring "Fax" }
            }
        }
            object 'pbut' { ostype 'PgSt' int16 120 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 312 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "ページ設定…" bool false
            children { object 'PCmd' { int32 0 bool true int32 8 bool true } } }
            object 'pbut' { ostype 'Prnt' int16 120 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 150 int32 312 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "印刷…" bool false
            children { object 'PCmd' { int32 0 bool true int32 9 bool true } } }
            object 'ALPS' { ostype 'Site' int16 232 int16 300 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 392 int32 84 int32 0 int32 -1 int32 232 int32 300 int32 0 int32 0 int32 1 int32 1 bool false }
            object 'pbut' { ostype 'List' int16 210 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 400 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "住所の一覧に戻る" bool false
            children { object 'PCmd' { int32 0 bool true ostype 'List' bool true } } }
        }
    }
}

# The list print's message: 1 printing with no column chosen.
resource 'STR#' 3400 {
    "印刷する項目がチェックされていません"
}
