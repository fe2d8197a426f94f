#pragma once
// The address fields of the addressee side: text objects whose text is composed from an address
// record rather than typed. An object with the pane ID 'oSdr' belongs to the sender block.

#include "address/SAddressData.h"
#include "card/CDOAutoText.h"
#include "card/STextSpec.h"

// Whole groups of fields left blank, set by the address site for the sender of the record being
// laid out: the addressee's fields, the sender block, the sender's telephone and fax.
extern UInt8 addrDel;
extern UInt8 senderDel;
extern UInt8 senderTelDel;
extern UInt8 senderFaxDel;

class CDOAddrBase : public CDOAutoText {
public:
    static constexpr PaneIDT kSenderID = 'oSdr';

    CDOAddrBase();
    CDOAddrBase(LStream* inStream, SInt16 inVersion) : CDOAutoText(inStream, inVersion) {}
    CDOAddrBase(const CDOAddrBase&) = default;

    // Address fields are filled from the record, never edited by hand.
    void onDoubleClick() override {}

    virtual void SetAddressData(const SAddressData& inRecord) = 0;

    Boolean isSender() const { return GetPaneID() == kSenderID; }

protected:
    void DrawSelf() override;
    // Draws the text in the frame with the port's font, size and face set.
    virtual void drawText(const Rect& inFrame, STextSpec& ioSpec);
    virtual SInt32 charAlign() const { return STextSpec::align_Start; }
    virtual SInt32 blockAlign() const { return STextSpec::align_Center; }
    // Whether the blanking flags leave this object empty.
    virtual Boolean isBlanked() const { return isSender() ? senderDel != 0 : addrDel != 0; }
    // Sets the composed text (or nothing when blanked) without marking the layout modified.
    void fill(const MString& inText);
    void fillField(const SAddressData& inRecord, SInt16 inField);
};
