#pragma once
// The sender block pasted onto the greeting side: a text object whose text is composed from the
// current sender record when it is made.

#include "card/CDOAutoText.h"

class CSenderDoc;

class CDOSender : public CDOAutoText {
public:
    CDOSender();
    CDOSender(LStream* inStream, SInt16 inVersion);
    CDOSender(const CDOSender& inOriginal) = default;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);
    CDisplayObject* makeClone() const override { return new CDOSender(*this); }

    // The text of the current sender (or of the record given), in full-width characters.
    static void makeSenderObjText(MString& out);
    static void makeSenderObjText(MString& out, const CSenderDoc& inSender);
};
