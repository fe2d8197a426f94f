#pragma once
// The pen of one text block: walks a box line by line and character by character, horizontally
// or in vertical columns from right to left, and measures or draws each character.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "card/STextSpec.h"
#include "platform/qd/QDTypes.h"

class CharHandler;

class Console {
public:
    // Takes the port's font metrics; the box is moved to the first baseline.
    Console(const Rect& inBox, const STextSpec& inSpec);

    void getScreenPos(Point& outPos) const;
    void realizeDrawPos() const;  // the port's pen to getScreenPos
    void calcShadowOfs();
    void spacing(const CharHandler& inChar);
    void draw(const CharHandler& inChar, Boolean inCalcOnly);
    void linefeed(const CharHandler& inChar);

    // Length available along a line.
    SInt32 available(const Rect& inBox) const;

    Rect box{};
    Rect bounds{};  // union of the measured characters; empty until one is measured
    CRatio charSpacing{0, 1};
    CRatio lineSpacing{0, 1};
    SInt32 indent = 0;
    FontInfo fontInfo{};
    STextSpec spec;
    SInt16 shadowOffset = 0;
    SInt32 lineNo = 0;
    SInt32 charNo = 0;
    SInt32 linePos = 0;
    SInt32 charPos = 0;

private:
    void addBounds(const Rect& inRect);
    Boolean mHaveBounds = false;
};
