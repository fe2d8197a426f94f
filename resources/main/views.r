# View resources of the application's windows and screens (docs/view-resources.md).

# The main window; its switcher builds the screens inside it.
resource 'PPob' 128 {
    object 'MaiW' as 'wind' {
        int32 128 pstring "Quellmarin" rect -1 -1 439 639 int16 4 uint32 0x0B82
        int16 640 int16 440 int16 640 int16 440 int32 0
    }
}

# The splash window shown while the program starts.
resource 'PPob' 1500 {
    object 'wind' {
        int32 1500 pstring "" rect -1 -1 279 459 int16 3 uint32 0x0880
        int16 100 int16 100 int16 2000 int16 2000 int32 0 
        children {
            object 'pict' { int32 1 int16 460 int16 280 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 460 int32 280 int32 0 int32 0 int32 1 int32 1 bool false int16 1500 }
            object 'capt' { int32 2 int16 300 int16 40 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 32 int32 70 int32 0 int32 -1 pstring "Quellmarin" int16 134 }
            object 'capt' { int32 3 int16 300 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 34 int32 116 int32 0 int32 -1 pstring "年賀状・喪中はがき作成" int16 135 }
            object 'capt' { int32 4 int16 300 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 34 int32 150 int32 0 int32 -1 pstring "バージョン 1.0" int16 136 }
            object 'capt' { int32 5 int16 120 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 322 int32 186 int32 0 int32 -1 pstring "起動しています…" int16 136 }
        }
    }
}

# The about box.
resource 'PPob' 130 {
    object 'dlog' {
        int32 130 pstring "Quellmarin について" rect -1 -1 219 379 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'OK  '
        children {
            object 'pict' { int32 1 int16 380 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 380 int32 96 int32 0 int32 0 int32 1 int32 1 bool false int16 1500 }
            object 'capt' { int32 2 int16 300 int16 40 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 24 int32 22 int32 0 int32 -1 pstring "Quellmarin" int16 134 }
            object 'capt' { int32 3 int16 340 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 110 int32 0 int32 -1 pstring "年賀状・喪中はがき作成ソフトウェア" int16 137 }
            object 'capt' { int32 4 int16 340 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 136 int32 0 int32 -1 pstring "バージョン 1.0" int16 133 }
            object 'capt' { int32 5 int16 340 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 154 int32 0 int32 -1 pstring "住所録・デザイン・あて名印刷" int16 133 }
            object 'pbut' { ostype 'OK  ' int16 80 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 284 int32 184 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
        }
    }
}

# The message box: buttons, text and icon are arranged by the program.
resource 'PPob' 200 {
    object 'dlog' {
        int32 200 pstring "Quellmarin" rect -1 -1 129 399 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' int32 0
        children {
            object 'cicn' { ostype 'Icon' int16 32 int16 32 bool true bool false uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 18 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 2 int16 2 }
            object 'stxt' { ostype 'Msg ' int16 300 int16 52 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 72 int32 18 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 int16 128 pstring "" int16 0 }
            object 'pbut' { ostype 'OK  ' int16 88 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 296 int32 92 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "OK" bool true }
            object 'pbut' { ostype 'Cncl' int16 88 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 196 int32 92 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'pbut' { ostype 'YNCn' int16 88 int16 24 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 96 int32 92 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'capt' { ostype 'CYes' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "はい" int16 128 }
            object 'capt' { ostype 'CNo ' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "いいえ" int16 128 }
            object 'capt' { ostype 'Save' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "保存" int16 128 }
            object 'capt' { ostype 'DtSv' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "保存しない" int16 128 }
        }
    }
}

# The start menu.
resource 'PPob' 2000 {
    object 'view' {
        int32 2000 int16 640 int16 440 bool false bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false
        children {
            object 'pict' { int32 1 int16 640 int16 440 bool true bool true uint8 1 uint8 1 uint8 1 uint8 1 int32 0 int32 0 int32 0 int32 -1 int32 640 int32 440 int32 0 int32 0 int32 1 int32 1 bool false int16 2000 }
            object 'capt' { int32 2 int16 400 int16 30 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 28 int32 16 int32 0 int32 -1 pstring "Quellmarin へようこそ" int16 130 }
            object 'capt' { int32 3 int16 560 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 40 int32 96 int32 0 int32 -1 pstring "はじめに、したい作業を選んでください。" int16 128 }
            object 'CBtn' { int32 10 int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 35 int32 150 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2001 int16 2002 int16 2003 bool false ostype 'Addr' }
            object 'capt' { int32 20 int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 256 int32 0 int32 -1 pstring "住所録" int16 132 }
            object 'capt' { int32 30 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 280 int32 0 int32 -1 pstring "あて名の登録・編集と印刷" int16 133 }
            object 'CBtn' { int32 11 int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 185 int32 150 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2011 int16 2012 int16 2013 bool false ostype 'NYCD' }
            object 'capt' { int32 21 int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 256 int32 0 int32 -1 pstring "年賀状をつくる" int16 132 }
            object 'capt' { int32 31 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 170 int32 280 int32 0 int32 -1 pstring "デザインの作成と印刷" int16 133 }
            object 'CBtn' { int32 12 int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 335 int32 150 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2021 int16 2022 int16 2023 bool false int32 3 }
            object 'capt' { int32 22 int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 320 int32 256 int32 0 int32 -1 pstring "デザインを開く" int16 132 }
            object 'capt' { int32 32 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 320 int32 280 int32 0 int32 -1 pstring "保存したデザインを開く" int16 133 }
            object 'CBtn' { int32 13 int16 120 int16 96 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 485 int32 150 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 0 ostype 'PICT' int16 2031 int16 2032 int16 2033 bool false int32 10 }
            object 'capt' { int32 23 int16 150 int16 22 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 470 int32 256 int32 0 int32 -1 pstring "終了" int16 132 }
            object 'capt' { int32 33 int16 150 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 470 int32 280 int32 0 int32 -1 pstring "Quellmarin を終わる" int16 133 }
            object 'capt' { int32 40 int16 580 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 30 int32 370 int32 0 int32 -1 pstring "メニューバーの「表示」からも画面を切り替えられます。" int16 133 }
        }
    }
}

