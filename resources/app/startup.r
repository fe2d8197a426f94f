# What start-up needs before the resource file beside the bundle is open: the application's
# strings, its title and the alert for a missing resource file.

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
