#pragma once
// A list of Shift-JIS text lines in one column that fills the frame's width, with the text
// table's selection, keys and click messages.

#include "platform/framework/LTextTableView.h"

class LListBox : public LTextTableView {
public:
    enum { class_ID = 'lbox' };

    LListBox(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, const STableInfo& inTableInfo,
             const STextTableInfo& inTextInfo, LCommander* inSuperCommander);
    explicit LListBox(LStream* inStream);

    // A new last line; answers its row.
    TableIndexT AddItem(ConstStringPtr inText, Boolean inRefresh = true);
    void SetItemText(TableIndexT inRow, ConstStringPtr inText, Boolean inRefresh = true);
    // Empty for a row that does not exist.
    void GetItemText(TableIndexT inRow, Str255 outText) const;
    TableIndexT CountItems() const { return mRows; }

private:
    void InitListBox();
};
