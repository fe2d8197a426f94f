#pragma once
// The selected records of the address book as a ruled table on paper: a header row with the
// chosen columns, one row per record, the font fitted to nine tenths of the page width and as
// many rows on a page as its height holds. One printout at a time: the chosen columns are kept
// for the whole program, shared by the preview and its print copy.

#include "addressee/CAddressSite.h"

class CAddressListPrintSite : public CAddressSite {
public:
    enum { class_ID = 'ALPS' };
    static constexpr SInt16 kColumnCount = 15;
    // The field number of the running-number column.
    static constexpr SInt16 kNumberField = 99;

    // The fitted table for the present page rectangle, in the port's pixels.
    struct SLayout {
        Rect page{0, 0, 0, 0};
        SInt16 size = 0;        // font size
        SInt16 lineHeight = 0;  // ascent + descent + leading
        SInt16 rowsPerPage = 0;
    };

    explicit CAddressListPrintSite(LStream* inStream);
    CAddressListPrintSite(const CAddressListPrintSite& inOriginal);
    ~CAddressListPrintSite() override;

    // The columns become, in table order, every entry whose flag is 1.
    static void setPrintFields(const SInt32 inFlags[kColumnCount]);
    static SInt16 getColumnCount();
    // The field number of chosen column i (0-based), and of table entry i.
    static SInt16 getColumnField(SInt16 inColumn);
    // Its width in pixels at the size of the last fit.
    static SInt32 getColumnWidth(SInt16 inColumn);
    static SInt16 tableField(SInt16 inEntry);
    // The header of table entry i, Shift-JIS.
    static const char* tableHeader(SInt16 inEntry);

    // The printer's paper in tenths of a millimetre; without one a postcard, landscape when the
    // fallback frame is at least as wide as high.
    static void paperSize(const SDimension16& inFallbackFrame, CDMPoint& outSize);
    static void paperSizeOf(const Rect& inPaper, const SDimension16& inFallbackFrame, CDMPoint& outSize);
    void getRealSize(CDMPoint& outSize) const override;
    CSiteView* makeClone() const override;
    void CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels) override;
    Boolean ScrollToPanel(const PanelSpec& inPanel) override;

    // While printing the table goes straight on the printer: a list holds no pictures to band.
    void Draw(RgnHandle inSuperDrawRgnH) override;

    SInt16 getPageIndex() const { return mPage; }
    SInt16 getPageCount() const { return mPageCount; }
    // Fits the font in the port's current text state and leaves the port at the fitted size;
    // false (the port untouched) when no column is chosen.
    Boolean fitLayout(SLayout& outLayout);
    // The right boundary of column i, counted from the left of the available width.
    static SInt32 columnBoundary(const SLayout& inLayout, SInt16 inColumn);

protected:
    void DrawSelf() override;

private:
    void drawPage(const SLayout& inLayout);
    SInt16 pageCount(const SLayout& inLayout) const;

    SInt16 mPage = 0;
    SInt16 mPageCount = 0;
};
