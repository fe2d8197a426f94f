# Why a document named when the program starts cannot be opened; ^0 is the document's name.

resource 'STR#' 140 {
    "「^0」が見つかりません。名前と場所を確かめてください。"
    "「^0」はフォルダのため開けません。年賀状のデザインファイルを指定してください。"
    "「^0」は年賀状のデザインファイルではないため開けません。"
    "「^0」を読み込む権限がないため開けません。"
    "「^0」は壊れているため開けません。ファイルはそのまま残してあります。"
}
