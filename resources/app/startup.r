# What start-up needs before the resource file beside the bundle is open: the application's
# strings, its title, the alerts for a missing or damaged install and the menu that lets the
# user quit whatever is wrong with the menu bar.

resource 'STR#' 128 {
    "Quellmarin Resources"
    "Quellmarin 環境設定"
    ""
    "Quellmarin を終了しますか？"
    ""
    "メモリが不足しています。ほかのアプリケーションを終了するか、開いている項目を減らしてから、もう一度お試しください。"
    "エラーが起きたため、操作を完了できませんでした。"
    "印刷できませんでした。プリンタの電源と接続、用紙を確認してから、もう一度お試しください。"
}

resource 'STR#' 200 {
    "Quellmarin"
}

resource 'ALRT' 257 {
    bounds 0 0 150 420
    stages 0x5555
    items {
        button 112 318 134 400 "終了"
        statictext 14 70 100 404 "アプリケーションのファイル「^0」が見つからないため、Quellmarin を起動できません。\rQuellmarin をインストールし直してください。"
        icon 14 20 46 52 0 disabled
    }
}

resource 'ALRT' 258 {
    bounds 0 0 150 420
    stages 0x5555
    items {
        button 112 318 134 400 "終了"
        statictext 14 70 100 404 "アプリケーションのファイル「^0」が壊れているため、Quellmarin を起動できません。\rQuellmarin をインストールし直してください。"
        icon 14 20 46 52 0 disabled
    }
}

# A screen shown at start-up could not be built from its view resource; ^0 is an item of
# 'STR#' 257.
resource 'ALRT' 259 {
    bounds 0 0 170 420
    stages 0x5555
    items {
        button 132 318 154 400 "終了"
        statictext 14 70 122 404 "Quellmarin を起動できません。\r「^0」を読み込めませんでした。アプリケーションのファイルが壊れています。Quellmarin をインストールし直してください。"
        icon 14 20 46 52 0 disabled
    }
}

resource 'STR#' 257 {
    "起動画面（画面資源 1500）"
    "メインウィンドウ（画面資源 128）"
    "スタートメニュー（画面資源 2000）"
}

# Without a Japanese font the text of this alert is the only one that can be read: it is in
# letters every font has.
resource 'ALRT' 260 {
    bounds 0 0 170 440
    stages 0x5555
    items {
        button 132 338 154 420 "OK"
        statictext 14 70 122 424 "No font with Japanese characters was found, so Japanese text is shown as empty boxes.\rInstall a Japanese font (for example the IPAex fonts, package fonts-ipaexfont) and start Quellmarin again."
        icon 14 20 46 52 2 disabled
    }
}

resource 'MENU' 257 {
    title "ファイル"
    item "終了" key "Q"
}
resource 'Mcmd' 257 raw { int16 1 int32 10 }
