#pragma once
// A cursor over one line of Shift-JIS text for the text engine: the current character, what it
// becomes in vertical writing, and its advance and the line's depth in the port's font.

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"

class CharHandler {
public:
    // inText is NUL-terminated; the metrics are the port's at the time.
    CharHandler(const char* inText, Boolean inVertical, const FontInfo& inFontInfo, UInt16 inTateShift);

    // The bytes to draw for the current character (converted in vertical writing); answers how
    // many there are (0 at the end of the line).
    SInt16 getChar(char outBytes[2]) const;
    // Bytes of the current character in the source (the pen always steps over these).
    SInt16 sourceBytes() const;
    Boolean atEnd() const { return *mText == '\0'; }
    void next() { mText += sourceBytes(); }
    const char* current() const { return mText; }

    SInt16 getWidth() const;       // advance of the current character
    SInt16 getHeight() const;      // depth of a line
    SInt32 getTotalWidth() const;  // length of the rest of the line

    Boolean isVertical() const { return mVertical; }

private:
    const char* mText;
    Boolean mVertical;
    FontInfo mFontInfo;
    UInt16 mTateShift;
};
