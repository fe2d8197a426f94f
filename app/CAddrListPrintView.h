#pragma once
// The address book's list-print mode: a check box for each column that can be printed, a
// preview of the paper with the table's first page, page setup, and printing of the selected
// records as a ruled list.

#include "app/CAddrViewBase.h"
#include "platform/framework/LListener.h"

class CAddressListPrintSite;
class CDMPoint;

class CAddrListPrintView : public CAddrViewBase, public LListener {
public:
    enum { class_ID = 'AdLP' };
    static constexpr MessageT msg_CheckBox = 'CkBx';
    static constexpr ResIDT kStrings = 3400;
    static constexpr SInt16 kNothingChecked = 1;

    explicit CAddrListPrintView(LStream* inStream);
    ~CAddrListPrintView() override;

    void UpdateView(bool inAll) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    // Hands the check boxes to the site's column list, then fits the preview.
    void SetPrintFields();
    bool CheckCheckBoxChecked();
    // The paper in tenths of a millimetre; a postcard shaped like the view without a printer.
    void GetRealSize(CDMPoint& outSize);
    // The site takes the paper's proportions inside the preview area, centred.
    void SetPaperSizeToPane();
    void SetCenterToPane(PaneIDT inPane);
    void DoPrint();

    CAddressListPrintSite* GetSite() const { return mSite; }
    const Rect& GetPreviewArea() const { return mPreviewArea; }

protected:
    void FinishCreateSelf() override;

private:
    CAddressListPrintSite* mSite = nullptr;
    Rect mPreviewArea{0, 0, 0, 0};
};
