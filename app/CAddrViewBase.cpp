/*
 * Gives a mode view its surroundings: the book view it was built in and that book's document,
 * throwing when either is missing.
 */
#include "app/CAddrViewBase.h"

#include "app/CAddrBookView.h"
#include "platform/framework/LException.h"

SInt32 CAddrViewBase::sCardIndex = 0;

CAddrViewBase::CAddrViewBase(LStream* inStream) : CPictBaseView(inStream), LCommander()
{
    mBookView = dynamic_cast<CAddrBookView*>(GetSuperView());
    if (mBookView == nullptr) Throw_(err_NilPointer);
    mDocument = mBookView->GetDocument();
    if (mDocument == nullptr) Throw_(err_NilPointer);
}
