# Scanning: the scanner's messages and the colour tables of scans that bring none of their own.

# Items 1 to 12 answer the scanner's condition codes, 15 to 18 the program's own codes.
resource 'STR#' 0x5457 {
    "スキャナで読み込めませんでした。スキャナの接続と電源を確かめて、もう一度お試しください。"
    "メモリが不足しているため、スキャナから読み込めません。解像度を下げるか、読み込む範囲を狭くしてください。"
    "スキャナが見つかりません。スキャナを接続してから、「スキャナを選ぶ」で選んでください。"
    "スキャナはほかのアプリケーションで使われています。そちらを終えてから、もう一度お試しください。"
    "スキャナで読み込んでいる途中でエラーが起きました。スキャナを確かめて、もう一度お試しください。"
    "スキャナがこの設定に対応していません。"
    "スキャナで読み込めませんでした。"
    "スキャナで読み込めませんでした。"
    "スキャナとの通信がうまくいきませんでした。"
    "スキャナがこの値に対応していません。"
    "スキャナへの指示の順序が正しくありません。もう一度お試しください。"
    "スキャナが見つかりません。「スキャナを選ぶ」で選び直してください。"
    ""
    ""
    "スキャナで読み込めませんでした。"
    "このスキャナの画像の色数には対応していません。カラー、グレー、または白黒で読み込んでください。"
    "スキャナで読み込めませんでした。"
    "スキャナで読み込めませんでした。"
}

# Grey scans: black at index 0 up to white.
resource 'clut' 0x5457 {
    gray 256
}

# Indexed colour scans: the standard 8-bit colour table.
resource 'clut' 72 {
    system8
}
