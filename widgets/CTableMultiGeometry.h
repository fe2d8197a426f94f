#pragma once
// The text table's multi-size geometry under a name of its own, so that a table built on the
// text table can find it and change its default column width.

#include "platform/framework/LTableGeometry.h"

class CTableMultiGeometry : public LTableMultiGeometry {
public:
    CTableMultiGeometry(LTableView* inTableView, UInt16 inDefaultColWidth, UInt16 inDefaultRowHeight)
        : LTableMultiGeometry(inTableView, inDefaultColWidth, inDefaultRowHeight)
    {
    }
};
