#include "card/TextDrawerEx.h"

#include "card/CharHandler.h"
#include "card/Console.h"
#include "card/MString.h"

Boolean TextDrawerEx::calcSpacePos(const Rect& inBox, Point& outWhere)
{
    if (mLines.count() < 1) return false;
    Console console(inBox, mSpec);
    const SInt32 available = console.available(inBox);
    MString line;
    mLines.getLine(line, 0);
    // Placed as when drawn.
    setupLine(console, available, line.text(), line.charCount(), false);
    CharHandler ch(line.text(), mSpec.vertical, console.fontInfo, mTateShift);
    while (!ch.atEnd()) {
        const char* c = ch.current();
        // In Shift-JIS 0x81 0x40 is the ideographic space; the second byte is read only after
        // 0x81.
        const bool space = (c[0] == ' ') || (static_cast<UInt8>(c[0]) == 0x81 && static_cast<UInt8>(c[1]) == 0x40);
        if (space) {
            console.getScreenPos(outWhere);
            return true;
        }
        console.draw(ch, true);
        ch.next();
    }
    return false;
}
