#pragma once
// Cursor choice by resource ID ('CURS') or the standard shapes.

#include "platform/framework/FrameworkTypes.h"

enum : ResIDT {
    crsr_Arrow = 0,
    crsr_IBeam = 1,
    crsr_Cross = 2,
    crsr_Plus = 3,
    crsr_Watch = 4,
};

class UCursor {
public:
    static void SetArrow() { Set(crsr_Arrow); }
    static void SetIBeam() { Set(crsr_IBeam); }
    static void SetCross() { Set(crsr_Cross); }
    static void SetPlus() { Set(crsr_Plus); }
    static void SetWatch() { Set(crsr_Watch); }
    // 0 is the arrow; 1 to 4 the standard shapes; other IDs name a 'CURS' resource.
    static void Set(ResIDT inCursorID);
    static void SetTheCursor(ResIDT inCursorID) { Set(inCursorID); }
    static ResIDT GetCurrentID();
};
