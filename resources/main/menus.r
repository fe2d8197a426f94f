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
    item "ページ設定…"
    item "印刷…" key "P"
    separator
    item "終了" key "Q"
}
resource 'Mcmd' 129 raw { int16 6 int32 3 int32 0 int32 8 int32 9 int32 0 int32 10 }

resource 'MENU' 130 {
    title "編集"
    item "取り消す" key "Z"
    separator
    item "カット" key "X"
    item "コピー" key "C"
    item "ペースト" key "V"
    item "消去"
    separator
    item "すべてを選択" key "A"
}
resource 'Mcmd' 130 raw { int16 8 int32 11 int32 0 int32 12 int32 13 int32 14 int32 15 int32 0 int32 16 }

resource 'MENU' 131 {
    title "表示"
    item "スタートメニュー" key "1"
    item "住所録" key "2"
    item "年賀状のデザイン" key "3"
}
resource 'Mcmd' 131 raw { int16 3 ostype 'Menu' ostype 'Addr' ostype 'NYCD' }

resource 'MBAR' 128 { menus 128 129 130 131 }
