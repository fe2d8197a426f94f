# The net-print order: the two choices asked before the order is handed to the upload program.
resource 'PPob' 4400 {
    object 'dlog' {
        int32 4400 pstring "" rect -1 -1 239 379 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 ostype 'OK  ' ostype 'Cncl'
        children {
            object 'capt' { int32 1 int16 340 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 16 int32 0 int32 -1 pstring "ネットで印刷を注文します。" int16 128 }
            object 'capt' { int32 2 int16 340 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 44 int32 0 int32 -1 pstring "はがきの種類" int16 128 }
            object 'rgpv' {
                int32 3 int16 320 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 40 int32 64 int32 0 int32 -1 int32 320 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'Nnga'
                children {
                    object 'rdbt' { ostype 'Nnga' int16 140 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "年賀状" }
                    object 'rdbt' { ostype 'Mchu' int16 140 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 150 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "喪中はがき" }
                }
            }
            object 'capt' { int32 4 int16 340 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 104 int32 0 int32 -1 pstring "デザインの印刷" int16 128 }
            object 'rgpv' {
                int32 5 int16 320 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 40 int32 124 int32 0 int32 -1 int32 320 int32 24 int32 0 int32 0 int32 1 int32 1 bool false ostype 'FAri'
                children {
                    object 'rdbt' { ostype 'FAri' int16 140 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 2 int32 0 int32 -1 int32 0 int32 1 int32 0 int32 1 int16 128 pstring "フチあり" }
                    object 'rdbt' { ostype 'FNas' int16 140 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 150 int32 2 int32 0 int32 -1 int32 0 int32 0 int32 0 int32 1 int16 128 pstring "フチなし" }
                }
            }
            object 'pbut' { ostype 'OK  ' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 260 int32 196 int32 0 int32 -1 int32 900 int32 0 int32 0 int32 0 int16 128 pstring "注文する" bool true }
            object 'pbut' { ostype 'Cncl' int16 100 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 150 int32 196 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
        }
    }
}
