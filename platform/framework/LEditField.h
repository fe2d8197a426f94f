#pragma once
// The framework's edit field ('edit'): a text field pane with a box.

#include "platform/framework/LTextFieldPane.h"

class LEditField : public LTextFieldPane {
public:
    enum { class_ID = 'edit' };

    LEditField(const SPaneInfo& inPaneInfo, ConstStringPtr inString, ResIDT inTextTraitsID, SInt16 inMaxChars,
               UInt8 inAttributes, TEKeyFilterFunc inKeyFilter, LCommander* inSuper)
        : LTextFieldPane(inPaneInfo, inString, inTextTraitsID, inMaxChars, inAttributes, inKeyFilter, inSuper)
    {
    }
    explicit LEditField(LStream* inStream) : LTextFieldPane(inStream) {}
};
