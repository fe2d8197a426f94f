#pragma once
// The fallback document, active whenever no text field is: what the user types then goes to
// the input method's own window and reaches the target as keys.

#include "platform/toolbox/TextServices.h"

class CTSMDummyDoc {
public:
    static void Initialize();
    static void Finalize();
    static void Activate();
    static TSMDocumentID GetDocID() { return sTSMDocID; }

private:
    static TSMDocumentID sTSMDocID;
};
