#pragma once
// The text engine with one more question: where the first space of the first line is drawn.

#include "card/TextDrawer.h"

class TextDrawerEx : public TextDrawer {
public:
    TextDrawerEx(const MStringList& inLines, const CRatio& inScale, const STextSpec& inSpec)
        : TextDrawer(inLines, inScale, inSpec)
    {
    }

    // The pen position of the first space (ASCII or ideographic) of line 0; false, with
    // outWhere unchanged, when it has none.
    Boolean calcSpacePos(const Rect& inBox, Point& outWhere);
};
