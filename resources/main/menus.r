# The menu bar and the commands of its items.

resource 'MENU' 128 {
    title "Quellmarin"
    item "Quellmarin について…"
}
resource 'Mcmd' 128 raw { int16 1 int32 1 }

resource 'MENU' 129 {
    title "ファイル"
    item "開く…" key "O"
    separator
    item "保存" key "S"
    item "別名で保存…" key "S" shift
    separator
    item "ページ設定…"
    item "印刷…" key "P"
    separator
    item "終了" key "Q"
}
resource 'Mcmd' 129 raw { int16 9 int32 3 int32 0 int32 5 int32 6 int32 0 int32 8 int32 9 int32 0 int32 10 }

resource 'MENU' 130 {
    title "編集"
    item "取り消す" key "Z"
    item "やり直す" key "Y"
    separator
    item "カット" key "X"
    item "コピー" key "C"
    item "ペースト" key "V"
    item "消去"
    separator
    item "すべてを選択" key "A"
}
resource 'Mcmd' 130 raw { int16 9 int32 11 ostype 'Redo' int32 0 int32 12 int32 13 int32 14 int32 15 int32 0 int32 16 }

resource 'MENU' 131 {
    title "表示"
    item "スタートメニュー" key "1"
    item "住所録" key "2"
    item "年賀状をつくる" key "3"
}
resource 'Mcmd' 131 raw { int16 3 ostype 'Menu' ostype 'Addr' ostype 'NYCD' }

resource 'MENU' 132 {
    title "住所録"
    item "あて名の一覧" key "4"
    item "1件ずつ編集" key "5"
    item "あて名面の印刷" key "6"
    item "住所一覧の印刷" key "7"
    item "差出人の設定" key "8"
    separator
    item "登録順に並べる"
    item "ふりがな順に並べる"
    item "氏名順に並べる"
    item "郵便番号順に並べる"
    item "住所順に並べる"
    item "会社名順に並べる"
    separator
    item "すべての差出人の住所"
    item "差出人 1 の住所だけ"
    item "差出人 2 の住所だけ"
    item "差出人 3 の住所だけ"
    separator
    item "選択を解除" key "D"
    item "選択を反転" key "I"
    separator
    item "選択した住所を削除…"
    separator
    item "郵便番号から住所を入力…"
    item "住所録を書き出す…"
    item "住所録を読み込む…"
}
resource 'Mcmd' 132 raw { int16 27 ostype 'List' ostype 'Card' ostype 'Layo' ostype 'LtPt' ostype 'Sndr' int32 0
    ostype 'SrtE' ostype 'SrtR' ostype 'SrtN' ostype 'SrtZ' ostype 'SrtA' ostype 'SrtC' int32 0
    ostype 'SdrA' ostype 'Sdr1' ostype 'Sdr2' ostype 'Sdr3' int32 0 ostype 'Clea' ostype 'Rvrs' int32 0 ostype 'Del '
    int32 0 ostype 'ZDic' ostype 'Expt' ostype 'Impt' }

# The address list's sender filter.
resource 'MENU' 3100 {
    title "差出人"
    item "すべての差出人"
    item "差出人 1"
    item "差出人 2"
    item "差出人 3"
}

resource 'MENU' 133 {
    title "デザイン"
    item "差出人を貼り付ける…" key "R"
    item "文字を入れる…"
    item "画像を入れる…" key "G"
    item "イラストを入れる…"
    separator
    item "前面へ" key "]"
    item "背面へ" key "["
    separator
    item "拡大表示" key "+"
    item "縮小表示" key "-"
    separator
    item "JPEG で書き出す…" key "E"
    item "PICT で書き出す…"
    separator
    item "スキャナを選ぶ…"
    item "スキャナから読み込む…" key "K"
    separator
    item "ネットで注文…"
}
resource 'Mcmd' 133 raw { int16 18 ostype 'Send' ostype 'Text' ostype 'Pict' ostype 'Ilst' int32 0 ostype 'Frnt' ostype 'Back' int32 0
    ostype 'ScUp' ostype 'ScDn' int32 0 ostype 'ExJg' ostype 'ExPt' int32 0 ostype 'TSrc' ostype 'TWAq' int32 0 ostype 'TLrt' }

# The addressee side (あて名面) of the address book.
resource 'MENU' 134 {
    title "あて名面"
    item "前の住所" key "B"
    item "次の住所" key "N"
    separator
    item "縦書き"
    item "横書き"
    separator
    item "差出人を表示する"
    item "差出人を表示しない"
    separator
    item "レイアウトを元に戻す"
    item "文字の設定…"
    item "印刷する項目…"
    item "文字と印刷する項目の設定…"
}
resource 'Mcmd' 134 raw { int16 13 ostype 'Prev' ostype 'Next' int32 0 ostype 'Vert' ostype 'Horz' int32 0
    ostype 'SdSh' ostype 'SdHd' int32 0 ostype 'Swit' ostype 'Set1' ostype 'Set2' ostype 'Sett' }

resource 'MBAR' 128 { menus 128 129 130 131 132 133 134 }
