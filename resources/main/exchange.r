# The postal-code lookup and the comma-separated import and export of the address book
# (docs/view-resources.md).

# 郵便番号から住所を検索: 見つかった住所の一覧。ダブルクリックか OK で住所 1 に入る。
resource 'PPob' 10300 {
    object 'dlog' {
        int32 10300 pstring "郵便番号から住所を入力" rect -1 -1 299 479 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 440 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 16 int32 0 int32 -1 pstring "住所を選んで「OK」を押してください。" int16 128 }
            object 'ZipG' {
                ostype 'ZipG' int16 440 int16 200 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 44 int32 0 int32 -1
                int32 440 int32 200 int32 0 int32 0 int32 1 int32 1 bool false
                int32 0 int32 1 int16 22 int16 421 int16 1 uint32 0x242E0000 uint8 0 uint8 0 uint8 1 uint8 0 uint8 1 uint8 1
            }
            object 'pbut' { ostype 'Cncl' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 248 int32 260 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 364 int32 260 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}

resource 'STR#' 10300 {
    "住所を検索できませんでした。"
    "この郵便番号の住所は見つかりませんでした。郵便番号を確かめてください。"
    "該当する住所が多すぎます。郵便番号を 7 けたで入力してください。"
    "メモリが足りないため、住所を検索できませんでした。"
    "郵便番号辞書「^0」が見つかりません。"
}

# 住所録の読み込み: ファイルの列と住所録の項目の組み合わせ、内容の確認、差出人の選択。
resource 'PPob' 10000 {
    object 'dlog' {
        int32 10000 pstring "住所録の読み込み" rect -1 -1 419 599 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 560 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 14 int32 0 int32 -1 pstring "ファイルの列を選び、読み込む先の項目を選んで「追加」を押してください。" int16 128 }
            object 'capt' { int32 2 int16 220 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 42 int32 0 int32 -1 pstring "ファイルの列" int16 128 }
            object 'capt' { int32 3 int16 240 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 340 int32 42 int32 0 int32 -1 pstring "住所録の項目" int16 128 }
            object 'sclv' {
                int32 10 int16 220 int16 270 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 62 int32 0 int32 -1
                int32 220 int32 270 int32 0 int32 0 int32 1 int32 1 bool false
                int16 -1 int16 0 int16 0 int16 0 int16 0 ostype 'SrcT' bool true
                children {
                    object 'TxCl' {
                        ostype 'SrcT' int16 204 int16 270 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1
                        int32 204 int32 270 int32 0 int32 0 int32 1 int32 1 bool false
                        uint8 0 uint16 18 uint16 0 uint8 1 bool false uint32 0 uint32 1 int32 0
                        ostype 'SrcT' int32 0 uint32 0 uint32 0 int16 128
                    }
                }
            }
            object 'pbut' { ostype 'Add ' int16 84 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 248 int32 120 int32 0 int32 -1 ostype 'Add ' int32 0 int32 0 int32 0 int16 128 pstring "追加 →" bool false }
            object 'pbut' { ostype 'Del ' int16 84 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 248 int32 156 int32 0 int32 -1 ostype 'Del ' int32 0 int32 0 int32 0 int16 128 pstring "← 解除" bool false }
            object 'pbut' { ostype 'DAll' int16 84 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 248 int32 192 int32 0 int32 -1 ostype 'DAll' int32 0 int32 0 int32 0 int16 128 pstring "すべて解除" bool false }
            object 'sclv' {
                int32 11 int16 240 int16 270 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 340 int32 62 int32 0 int32 -1
                int32 240 int32 270 int32 0 int32 0 int32 1 int32 1 bool false
                int16 -1 int16 0 int16 0 int16 0 int16 0 ostype 'DstT' bool true
                children {
                    object 'TxCl' {
                        ostype 'DstT' int16 224 int16 270 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1
                        int32 224 int32 270 int32 0 int32 0 int32 1 int32 1 bool false
                        uint8 0 uint16 18 uint16 0 uint8 1 bool false uint32 0 uint32 1 int32 0
                        ostype 'DstT' int32 0 uint32 0 uint32 0 int16 128
                    }
                }
            }
            object 'capt' { int32 4 int16 80 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 346 int32 0 int32 -1 pstring "表示する行" int16 128 }
            object 'sbar' { ostype 'SBar' int16 160 int16 16 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 100 int32 347 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 0 pstring "" bool true }
            object 'capt' { ostype 'RecN' int16 90 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 268 int32 346 int32 0 int32 -1 pstring "1/1" int16 128 }
            object 'capt' { int32 5 int16 60 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 340 int32 346 int32 0 int32 -1 pstring "差出人" int16 128 }
            object 'popb' { ostype 'PSdC' int16 140 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 400 int32 342 int32 0 int32 -1 ostype 'PSdC' int32 1 int32 1 int32 3 int16 128 pstring "" int16 10000 int16 0 }
            object 'capt' { ostype 'Item' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "列" int16 128 }
            object 'pbut' { ostype 'Cncl' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 368 int32 382 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'OK  ' int16 96 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 484 int32 382 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "読み込む" bool true }
        }
    }
}

# The sender of the records read in.
resource 'MENU' 10000 {
    title "差出人"
    item "差出人 1"
    item "差出人 2"
    item "差出人 3"
}

# The items of the import, in the order the import fills the record's fields.
resource 'STR#' 3110 {
    "ふりがな"
    "氏名"
    "敬称"
    "連名"
    "連名の敬称"
    "郵便番号"
    "住所 1"
    "住所 2"
    "会社名"
    "部署"
    "役職"
    "メール"
    "電話"
    "FAX"
}

resource 'STR#' 3111 {
    "ファイルの ^0 文字は住所録で使えない文字のため「？」に置き換えます（^1 行目）。"
    "住所録がいっぱいのため、^0 行を読み込めませんでした。"
}
