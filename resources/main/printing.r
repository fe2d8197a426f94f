# The printout every printed view is placed in: one placeholder that the printed view occupies,
# sized to the page when printing starts.

resource 'PPob' 900 {
    object 'prnt' {
        int16 595 int16 842 int32 1
        children {
            object 'plac' { int32 910 int16 595 int16 842 bool true bool true uint8 0 uint8 0 uint8 0 uint8 0 int32 0 int32 0 int32 0 int32 -1 int32 595 int32 842 int32 0 int32 0 int32 1 int32 1 bool false int16 0 }
        }
    }
}
