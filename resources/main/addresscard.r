# The address book's card mode, its save question and the sender mode (docs/view-resources.md).

# 住所録のあて名カード: 一件ずつの登録と編集。
resource 'PPob' 3200 {
    object 'AdCV' {
        int32 3200 int16 640 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
            object 'CApV' { ostype 'SBck' int16 640 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 64 int32 0 int32 0 int32 1 int32 1 bool false rgb 0xFFFF 0xFFFF 0xFFFF rgb 0xB1B1 0x0E0E 0x1111
                children {
                    object 'capt' { int32 2 int16 100 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 14 int32 0 int32 -1 pstring "住所録" int16 130 }
                    object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 22 int32 0 int32 -1 pstring "1件ずつ編集" int16 135 }
                    object 'capt' { int32 4 int16 150 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 24 int32 0 int32 -1 pstring "スタートメニューへ" int16 139 }
                    object 'CBtn' { ostype 'Menu' int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 580 int32 16 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 32767 bool false ostype 'Menu' }
                }
            }
            # Tab and Shift-Tab go through the record's fields in the order they are shown. The card
            # number stays outside: Tab there goes to the card typed.
            object 'tabg' {
                children {
                    object 'capt' { int32 20 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 82 int32 0 int32 -1 pstring "ふりがな" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Read' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 78 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 21 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 110 int32 0 int32 -1 pstring "氏名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Nam1' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 106 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 22 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 110 int32 0 int32 -1 pstring "敬称" int16 128 }
                    object 'PpED' as 'edit' { ostype 'Hnr1' int16 80 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 106 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'popb' { ostype 'PHnr' int16 24 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 506 int32 106 int32 0 int32 -1 ostype 'PHnr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3201 int16 0 }
                    object 'capt' { int32 23 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 138 int32 0 int32 -1 pstring "連名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Nam2' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 134 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 24 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 138 int32 0 int32 -1 pstring "敬称" int16 128 }
                    object 'PpED' as 'edit' { ostype 'Hnr2' int16 80 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 134 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'popb' { ostype 'PHn2' int16 24 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 506 int32 134 int32 0 int32 -1 ostype 'PHn2' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3202 int16 0 }
                    object 'capt' { int32 25 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 166 int32 0 int32 -1 pstring "郵便番号" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Zip ' int16 90 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 162 int32 0 int32 -1 pstring "" int16 128 int16 16 uint8 0x80 uint8 4 ostype 'CChg' int16 -1 bool false }
                    object 'pbut' { ostype 'ZDic' int16 110 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 216 int32 161 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "住所を検索" bool false
                        children { object 'PCmd' { int32 0 bool true ostype 'ZDic' bool true } } }
                    object 'capt' { int32 26 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 194 int32 0 int32 -1 pstring "住所 1" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Adr1' int16 470 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 190 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 27 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 222 int32 0 int32 -1 pstring "住所 2" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Adr2' int16 470 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 218 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 28 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 250 int32 0 int32 -1 pstring "会社名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Comp' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 246 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 29 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 278 int32 0 int32 -1 pstring "部署" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Sect' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 274 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 30 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 278 int32 0 int32 -1 pstring "役職" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Post' int16 164 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 274 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 31 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 306 int32 0 int32 -1 pstring "電話" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Tel ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 302 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 32 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 284 int32 306 int32 0 int32 -1 pstring "FAX" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Fax ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 330 int32 302 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 33 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 334 int32 0 int32 -1 pstring "メール" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Mail' int16 330 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 330 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                }
            }
            object 'capt' { int32 34 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 362 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 130 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 358 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3203 int16 0 }
            object 'pbut' { ostype 'Expt' int16 84 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 390 int32 357 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "書き出し…" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Expt' bool true } } }
            object 'pbut' { ostype 'Impt' int16 84 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 484 int32 357 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "読み込み…" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Impt' bool true } } }
            object 'pbut' { ostype 'Prev' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "前へ" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Prev' bool true } } }
            object 'capt' { int32 35 int16 20 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 92 int32 402 int32 0 int32 -1 pstring "No." int16 128 }
            object 'Cedt' as 'edit' { ostype 'EdNo' int16 48 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 114 int32 399 int32 0 int32 -1 pstring "" int16 128 int16 4 uint8 0x80 uint8 1 ostype 'EdNo' int16 -1 bool false }
            object 'pbut' { ostype 'Next' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "次へ" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Next' bool true } } }
            object 'pbut' { ostype 'Add ' int16 76 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 250 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "新規追加" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Add ' bool true } } }
            object 'pbut' { ostype 'Del ' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 334 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "削除…" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Del ' bool true } } }
            object 'pbut' { ostype 'List' int16 112 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 414 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "一覧に戻る" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'List' bool true } } }
            object 'pbut' { ostype 'Sndr' int16 104 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 534 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "差出人の設定" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Sndr' bool true } } }
        }
    }
}

# 変更したあて名の保存: 上書き、新規追加、保存しない、キャンセル。
resource 'PPob' 3210 {
    object 'dlog' {
        int32 3210 pstring "Quellmarin" rect -1 -1 139 439 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'Updt' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 400 int16 36 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 20 int32 0 int32 -1 pstring "このあて名は変更されています。どのように保存しますか？" int16 128 }
            object 'pbut' { ostype 'Updt' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 332 int32 100 int32 0 int32 -1 ostype 'Updt' int32 0 int32 0 int32 0 int16 128 pstring "上書き" bool true }
            object 'pbut' { ostype 'Add ' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 228 int32 100 int32 0 int32 -1 ostype 'Add ' int32 0 int32 0 int32 0 int16 128 pstring "新規に追加" bool false }
            object 'pbut' { ostype 'Dont' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 124 int32 100 int32 0 int32 -1 ostype 'Dont' int32 0 int32 0 int32 0 int16 128 pstring "保存しない" bool false }
            object 'pbut' { ostype 'Cncl' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 100 int32 0 int32 -1 ostype 'Cncl' int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
        }
    }
}

# 住所録の差出人: 三人分の差出人の登録。
resource 'PPob' 5001 {
    object 'SdVw' {
        int32 5001 int16 640 int16 440 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
            object 'CApV' { ostype 'SBck' int16 640 int16 64 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 64 int32 0 int32 0 int32 1 int32 1 bool false rgb 0xFFFF 0xFFFF 0xFFFF rgb 0xB1B1 0x0E0E 0x1111
                children {
                    object 'capt' { int32 2 int16 100 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 14 int32 0 int32 -1 pstring "住所録" int16 130 }
                    object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 112 int32 22 int32 0 int32 -1 pstring "差出人の設定" int16 135 }
                    object 'capt' { int32 4 int16 150 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 24 int32 0 int32 -1 pstring "スタートメニューへ" int16 139 }
                    object 'CBtn' { ostype 'Menu' int16 44 int16 32 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 580 int32 16 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2041 int16 2042 int16 32767 bool false ostype 'Menu' }
                }
            }
            object 'capt' { int32 20 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 82 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 130 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 78 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3203 int16 0 }
            # Tab and Shift-Tab go through the sender's fields in the order they are shown.
            object 'tabg' {
                children {
                    object 'capt' { int32 21 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 110 int32 0 int32 -1 pstring "氏名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Nam1' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 106 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 22 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 138 int32 0 int32 -1 pstring "連名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Nam2' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 134 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 23 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 166 int32 0 int32 -1 pstring "郵便番号" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Zip ' int16 90 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 162 int32 0 int32 -1 pstring "" int16 128 int16 16 uint8 0x80 uint8 4 ostype 'CChg' int16 -1 bool false }
                    object 'pbut' { ostype 'ZDic' int16 110 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 216 int32 161 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "住所を検索" bool false
                        children { object 'PCmd' { int32 0 bool true ostype 'ZDic' bool true } } }
                    object 'capt' { int32 24 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 194 int32 0 int32 -1 pstring "住所 1" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Adr1' int16 470 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 190 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 25 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 222 int32 0 int32 -1 pstring "住所 2" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Adr2' int16 470 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 218 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 26 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 250 int32 0 int32 -1 pstring "会社名" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Comp' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 246 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 27 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 278 int32 0 int32 -1 pstring "部署" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Sect' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 274 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 28 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 278 int32 0 int32 -1 pstring "役職" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Post' int16 164 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 274 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 29 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 306 int32 0 int32 -1 pstring "電話" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Tel ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 302 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 30 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 284 int32 306 int32 0 int32 -1 pstring "FAX" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Fax ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 330 int32 302 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                    object 'capt' { int32 31 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 334 int32 0 int32 -1 pstring "メール" int16 128 }
                    object 'Cedt' as 'edit' { ostype 'Mail' int16 330 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 330 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
                }
            }
            object 'pbut' { ostype 'Cncl' int16 104 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 414 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false
                children { object 'PCmd' { int32 0 bool true ostype 'Cncl' bool true } } }
            object 'pbut' { ostype 'OK  ' int16 104 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 526 int32 398 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "登録する" bool true
                children { object 'PCmd' { int32 0 bool true ostype 'OK  ' bool true } } }
        }
    }
}

# 敬称。一つめが新しいあて名の敬称。
resource 'MENU' 3201 {
    title "敬称"
    item "様"
    item "殿"
    item "御中"
    item "先生"
    item "君"
    item "さん"
    item "ちゃん"
}
resource 'MENU' 3202 {
    title "連名の敬称"
    item "様"
    item "殿"
    item "君"
    item "さん"
    item "ちゃん"
    item "くん"
}
resource 'MENU' 3203 {
    title "差出人"
    item "差出人 1"
    item "差出人 2"
    item "差出人 3"
}

# 取り消しとやり直しの項目名。2 は入力にも台紙の操作にも使うので、操作の名を付けない。
resource 'STR#' 150 {
    "やり直しできません"
    "やり直す"
}
resource 'STR#' 151 {
    "取り消しできません"
    "取り消す"
}
