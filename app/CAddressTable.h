#pragma once
// The table of recipients in the address list: one body row per record that passes the
// document's sender filter, in the document's sort order, a number column and one column per
// shown field. It stores no texts: every cell is read from the document when it is drawn, and a
// click on a header sorts the document.

#include <memory>

#include "address/SAddressData.h"
#include "widgets/CTextTableView.h"

class CAddressDoc;

class CAddressTable : public CTextTableView {
public:
    enum { class_ID = 'ATab' };
    static constexpr SInt16 kColumnCount = 13;
    // Pixels a record's row has beyond its line of text.
    static constexpr SInt16 kRowAir = 4;
    static constexpr ResIDT kHeaderStrings = 3100;

    // The view resource gives one header row and no columns: the 13 columns are made here.
    explicit CAddressTable(LStream* inStream);
    ~CAddressTable() override;

    // Shows a document: a row per record it shows, its sort column and its selection. Null only
    // forgets the one shown.
    void SetAddressDoc(CAddressDoc* inDocument);
    CAddressDoc* GetAddressDoc() const { return mDocument; }
    // Copies the rows' selection into the document's selection flags.
    void SaveSelection();

    void GetCellText(const STableCell& inCell, LString& outText) override;
    void DoSort() override;

    // The column of a field, 0 for a field without one; the field of a column, -1 for the number
    // column and columns outside the table.
    static TableIndexT FieldToCol(SInt16 inField);
    static SInt16 ColToField(TableIndexT inCol);

private:
    void SelectFromDocument();

    CAddressDoc* mDocument = nullptr;
    std::unique_ptr<SAddressData> mScratch;
};
