#pragma once
// The base of the address book's mode views: a picture background with a commander, handed the
// book's document when it is built inside the book view.

#include "platform/framework/LCommander.h"
#include "widgets/CPictBaseView.h"

class CAddrBookView;
class CAddressDoc;

class CAddrViewBase : public CPictBaseView, public LCommander {
public:
    // Inside anything but the book view, or with a book without a document: 'nilP'.
    explicit CAddrViewBase(LStream* inStream);
    ~CAddrViewBase() override = default;

    // Refreshes the panes from the document: inAll after a mode switch or a change of the set
    // of records, false after a change inside the current record.
    virtual void UpdateView(bool inAll) = 0;

    CAddrBookView* GetBookView() const { return mBookView; }
    CAddressDoc* GetDocument() const { return mDocument; }

    // The record number the card view shows; kept here so that the book and the list view
    // can set and clamp it.
    static SInt32 sCardIndex;

protected:
    CAddrBookView* mBookView = nullptr;
    CAddressDoc* mDocument = nullptr;
};
