# The address book's card mode, its save question and the sender mode (docs/view-resources.md).

# 住所録のあて名カード: 一件ずつの登録と編集。
resource 'PPob' 3200 {
    object 'AdCV' as 'pict' {
        int32 3200 int16 640 int16 440 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
            object 'capt' { int32 1 int16 400 int16 30 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 14 int32 0 int32 -1 pstring "住所録　あて名の登録と編集" int16 130 }
            object 'capt' { int32 2 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 62 int32 0 int32 -1 pstring "ふりがな" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Read' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 58 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 3 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 92 int32 0 int32 -1 pstring "氏名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Nam1' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 88 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 4 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 92 int32 0 int32 -1 pstring "敬称" int16 128 }
            object 'PpED' as 'edit' { ostype 'Hnr1' int16 70 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 88 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'popb' { ostype 'PHnr' int16 24 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 496 int32 88 int32 0 int32 -1 ostype 'PHnr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3201 int16 0 }
            object 'capt' { int32 5 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 122 int32 0 int32 -1 pstring "連名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Nam2' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 118 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 6 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 122 int32 0 int32 -1 pstring "敬称" int16 128 }
            object 'PpED' as 'edit' { ostype 'Hnr2' int16 70 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 118 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'popb' { ostype 'PHn2' int16 24 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 496 int32 118 int32 0 int32 -1 ostype 'PHn2' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3202 int16 0 }
            object 'capt' { int32 7 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 152 int32 0 int32 -1 pstring "郵便番号" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Zip ' int16 90 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 148 int32 0 int32 -1 pstring "" int16 128 int16 8 uint8 0x80 uint8 4 ostype 'CChg' int16 -1 bool false }
            object 'pbut' { ostype 'ZDic' int16 110 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 216 int32 147 int32 0 int32 -1 ostype 'ZDic' int32 0 int32 0 int32 0 int16 128 pstring "住所を検索" bool false }
            object 'capt' { int32 8 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 182 int32 0 int32 -1 pstring "住所 1" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Adr1' int16 460 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 178 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 9 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 212 int32 0 int32 -1 pstring "住所 2" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Adr2' int16 460 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 208 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 10 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 242 int32 0 int32 -1 pstring "会社名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Comp' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 238 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 11 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 272 int32 0 int32 -1 pstring "部署" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Sect' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 268 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 12 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 272 int32 0 int32 -1 pstring "役職" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Post' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 268 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 13 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 302 int32 0 int32 -1 pstring "電話" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Tel ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 298 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 14 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 284 int32 302 int32 0 int32 -1 pstring "FAX" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Fax ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 330 int32 298 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 15 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 332 int32 0 int32 -1 pstring "メール" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Mail' int16 320 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 328 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 16 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 362 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 130 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 358 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3203 int16 0 }
            object 'pbut' { ostype 'Prev' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 398 int32 0 int32 -1 ostype 'Prev' int32 0 int32 0 int32 0 int16 128 pstring "前へ" bool false }
            object 'Cedt' as 'edit' { ostype 'EdNo' int16 48 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 98 int32 399 int32 0 int32 -1 pstring "" int16 128 int16 4 uint8 0x80 uint8 1 ostype 'EdNo' int16 -1 bool false }
            object 'pbut' { ostype 'Next' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 152 int32 398 int32 0 int32 -1 ostype 'Next' int32 0 int32 0 int32 0 int16 128 pstring "次へ" bool false }
            object 'pbut' { ostype 'Add ' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 230 int32 398 int32 0 int32 -1 ostype 'Add ' int32 0 int32 0 int32 0 int16 128 pstring "追加" bool false }
            object 'pbut' { ostype 'Del ' int16 64 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 300 int32 398 int32 0 int32 -1 ostype 'Del ' int32 0 int32 0 int32 0 int16 128 pstring "削除" bool false }
            object 'pbut' { ostype 'Expt' int16 76 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 398 int32 0 int32 -1 ostype 'Expt' int32 0 int32 0 int32 0 int16 128 pstring "書き出し" bool false }
            object 'pbut' { ostype 'Impt' int16 76 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 466 int32 398 int32 0 int32 -1 ostype 'Impt' int32 0 int32 0 int32 0 int16 128 pstring "読み込み" bool false }
            object 'pbut' { ostype 'List' int16 80 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 540 int32 58 int32 0 int32 -1 ostype 'List' int32 0 int32 0 int32 0 int16 128 pstring "一覧" bool false }
            object 'pbut' { ostype 'Sndr' int16 80 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 540 int32 88 int32 0 int32 -1 ostype 'Sndr' int32 0 int32 0 int32 0 int16 128 pstring "差出人" bool false }
            object 'pbut' { ostype 'Menu' int16 80 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 540 int32 14 int32 0 int32 -1 ostype 'Menu' int32 0 int32 0 int32 0 int16 128 pstring "メニュー" bool false }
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
    object 'SdVw' as 'pict' {
        int32 5001 int16 640 int16 440 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000
        children {
            object 'capt' { int32 1 int16 400 int16 30 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 14 int32 0 int32 -1 pstring "住所録　差出人の登録" int16 130 }
            object 'capt' { int32 2 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 62 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdr' int16 130 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 58 int32 0 int32 -1 ostype 'PSdr' int32 1 int32 1 int32 1 int16 128 pstring "" int16 3203 int16 0 }
            object 'capt' { int32 3 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 102 int32 0 int32 -1 pstring "氏名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Nam1' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 98 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 4 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 132 int32 0 int32 -1 pstring "連名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Nam2' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 128 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 5 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 162 int32 0 int32 -1 pstring "郵便番号" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Zip ' int16 90 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 158 int32 0 int32 -1 pstring "" int16 128 int16 8 uint8 0x80 uint8 4 ostype 'CChg' int16 -1 bool false }
            object 'pbut' { ostype 'ZDic' int16 110 int16 24 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 216 int32 157 int32 0 int32 -1 ostype 'ZDic' int32 0 int32 0 int32 0 int16 128 pstring "住所を検索" bool false }
            object 'capt' { int32 6 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 192 int32 0 int32 -1 pstring "住所 1" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Adr1' int16 460 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 188 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 7 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 222 int32 0 int32 -1 pstring "住所 2" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Adr2' int16 460 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 218 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 8 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 252 int32 0 int32 -1 pstring "会社名" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Comp' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 248 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 9 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 282 int32 0 int32 -1 pstring "部署" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Sect' int16 250 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 278 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 10 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 384 int32 282 int32 0 int32 -1 pstring "役職" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Post' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 278 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 11 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 312 int32 0 int32 -1 pstring "電話" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Tel ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 308 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 12 int16 40 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 284 int32 312 int32 0 int32 -1 pstring "FAX" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Fax ' int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 330 int32 308 int32 0 int32 -1 pstring "" int16 128 int16 40 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'capt' { int32 13 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 342 int32 0 int32 -1 pstring "メール" int16 128 }
            object 'Cedt' as 'edit' { ostype 'Mail' int16 320 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 118 int32 338 int32 0 int32 -1 pstring "" int16 128 int16 255 uint8 0x80 uint8 0 ostype 'CChg' int16 -1 bool false }
            object 'pbut' { ostype 'Cncl' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 424 int32 398 int32 0 int32 -1 ostype 'Cncl' int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 528 int32 398 int32 0 int32 -1 ostype 'OK  ' int32 0 int32 0 int32 0 int16 128 pstring "登録" bool true }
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

# 取り消しとやり直しの項目名。
resource 'STR#' 150 {
    "やり直しできません"
    "入力のやり直し"
}
resource 'STR#' 151 {
    "取り消しできません"
    "入力の取り消し"
}
