#pragma once
// The addressee side of a postcard: the address fields of one record and the sender block, laid
// out in vertical or horizontal writing; for printing, one panel per selected record.

#include "address/SAddressData.h"
#include "card/CDeciMilli.h"
#include "card/CPostcardSite.h"

class CAddressDoc;
class CDOAddrBase;

enum EAddressRectNo : SInt16 {
    rect_Zip = 1,
    rect_Address,
    rect_Company,
    rect_Position,
    rect_Section,
    rect_Name,
    rect_SenderZip,
    rect_SenderAddress,
    rect_SenderCompany,
    rect_SenderPosition,
    rect_SenderSection,
    rect_SenderName,
    rect_SenderEmail,
    rect_SenderTel,
    rect_SenderFax,
};

class CAddressSite : public CPostcardSite {
public:
    enum { class_ID = 'Asvw' };
    static constexpr ResIDT kVerticalRects = 3000;
    static constexpr ResIDT kHorizontalRects = 3001;

    explicit CAddressSite(LStream* inStream);
    CAddressSite(const CAddressSite& inOriginal);
    ~CAddressSite() override;

    void setDocument(CAddressDoc* inDocument) { mDocument = inDocument; }
    CAddressDoc* getDocument() const { return mDocument; }
    Boolean isVertical() const { return mVertical != 0; }
    void setVertical(Boolean inVertical) { mVertical = inVertical ? 1 : 0; }

    // The default frame of a field in the present writing direction (empty when there is none).
    void getDefaultRect(EAddressRectNo inIndex, CDMRect& outRect) const;

    // Lays out one record: missing addressee fields are made at their default places.
    void SetAddressData(const SAddressData& inRecord);
    // Fills the sender block from the record's sender.
    void SetSenderData(const SAddressData& inRecord);

    void getRealSize(CDMPoint& outSize) const override;
    CSiteView* makeClone() const override;
    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    Boolean ScrollToPanel(const PanelSpec& inPanel) override;
    // Clears the print offset and keeps it in the preferences.
    void SetOffset();

    // The address field with the pane ID (not the sender block's), or null.
    CDOAddrBase* findField(PaneIDT inID) const;
    // A new address field of the registered class on the site.
    CDOAddrBase& createField(const char* inClassName);

protected:
    // On screen the card is white on the view's background.
    void DrawSelf() override;

private:
    CAddressDoc* mDocument = nullptr;
    UInt8 mVertical = 1;
    UInt8 mOffset = 0;
};
