# The window shown while a job prints: which card of how many is being printed, and the button
# that stops the job once the card being printed is done (Escape and Command-period too). The
# program fills 'Prog' from the hidden 'Form' (^1 the cards of the job, ^2 the card).

resource 'PPob' 950 {
    object 'dlog' {
        int32 950 pstring "印刷中" rect -1 -1 119 379 int16 5 uint32 0x0B92
        int16 100 int16 100 int16 2000 int16 2000 int32 0 int32 0 ostype 'Cncl'
        children {
            object 'capt' { ostype 'Prog' int16 340 int16 20 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 20 int32 0 int32 -1 pstring "印刷しています…" int16 128 }
            object 'capt' { ostype 'Hint' int16 340 int16 18 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 20 int32 48 int32 0 int32 -1 pstring "中止するときは「キャンセル」をクリックしてください。" int16 128 }
            object 'pbut' { ostype 'Cncl' int16 88 int16 24 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 272 int32 82 int32 0 int32 -1 int32 901 int32 0 int32 0 int32 0 int16 128 pstring "キャンセル" bool false }
            object 'capt' { ostype 'Form' int16 10 int16 10 bool false bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 pstring "^1 枚中 ^2 枚目を印刷しています…" int16 128 }
        }
    }
}
