# The application's messages and names.

resource 'STR#' 129 {
    "::::サンプル画像"
}

# The application's identity for the scanner source manager: maker, product family, product
# name, version.
resource 'STR#' 133 {
    "Quellmarin"
    "年賀状・喪中はがき"
    "Quellmarin"
    "1.0"
}

resource 'STR#' 134 {
    "IPAex明朝"
}

# Texts in front of file system errors, chosen by the error code.
resource 'STR#' 201 {
    "ファイルの操作中にエラーが起きました。"
    "フォルダがいっぱいで、ファイルを作成できません。"
    "ディスクがいっぱいです。不要なファイルを削除してから、もう一度お試しください。"
    "ディスクが見つかりません。"
    "ファイルが見つかりません。"
    "ディスクが書き込み禁止になっています。"
    "ファイルがロックされています。"
    "ディスクがロックされています。"
    "ファイルはすでに書き込み用に開かれています。"
    "メモリが不足しています。"
    "ファイルはほかのアプリケーションで使用中です。"
    "フォルダが見つかりません。"
}

resource 'STR#' 1000 {
    "デザインを保存できませんでした。"
    "デザインを開けませんでした。"
    "このファイルは Quellmarin のデザインではないか、壊れています。"
    "画像を読み込めませんでした。"
    "画像の形式に対応していません。"
    "保存または書き出しができませんでした。ディスクの空きと書き込みの権限を確認してください。"
}

# The address book's messages; item 7 asks before the addressee sides print, ^0 their number.
resource 'STR#' 3000 {
    "選択した住所を削除しますか？\r削除した住所は元に戻せません。"
    "Quellmarin 住所録"
    "住所が選択されていません。"
    ""
    "氏名または会社名を入力してください。"
    "住所録の変更を保存しますか？"
    "^0枚のはがきにあて名面を印刷します。よろしいですか？"
    "住所録がいっぱいです。これ以上は追加できません。"
    "住所録を保存できませんでした。ディスクの空きと書き込みの権限、住所録ファイルの場所を確認してください。\r保存しないで進むと、住所録の内容はこのプログラムを終了するまでの間だけ残ります。"
}

# The address list's column titles, by column.
resource 'STR#' 3100 {
    "番号"
    "ふりがな"
    "氏名"
    "敬称"
    "郵便番号"
    "住所1"
    "住所2"
    "会社名"
    "役職"
    "部署"
    "メール"
    "電話"
    "FAX"
}

# What opening the address file found: ^0 and ^1 become numbers.
resource 'STR#' 3020 {
    "住所録のファイルの一部が壊れていたため、\r読み込めた ^0 件の住所で開きました。\r元のファイルは、次に保存するときに\r名前の後ろに「.bak」を付けて残します。"
    "住所録に入るのは ^1 件までです。\rファイルにある ^0 件のうち、はじめの ^1 件で開きました。\r元のファイルは、次に保存するときに\r名前の後ろに「.bak」を付けて残します。"
}
