/*
 * Prints the selected addresses as a ruled table whose text size is fitted to the page.
 * setPrintFields puts the chosen columns into a shared state; CountPanels and DrawSelf each run
 * fitLayout, which measures the widest texts, searches for a size and leaves the column widths in
 * that state for columnBoundary and drawPage. CountPanels has to come before ScrollToPanel, which
 * checks the page number against the stored count.
 */
#include "addressee/CAddressListPrintSite.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "address/CAddressDoc.h"
#include "card/PrintUtils.h"
#include "platform/framework/StSavers.h"
#include "platform/framework/UTextDrawing.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/TextJustification.h"

namespace {

struct SColumnEntry {
    const char* header;
    SInt16 field;
};

// The order is that of the flags given to setPrintFields and of the printed columns from left to
// right.
const SColumnEntry kTable[CAddressListPrintSite::kColumnCount] = {
    {"\x94\xD4\x8D\x86" /* 番号 */, CAddressListPrintSite::kNumberField},
    {"\x83\x74\x83\x8A\x83\x4B\x83\x69" /* フリガナ */, kAddrReading},
    {"\x96\xBC\x91\x4F" /* 名前 */, kAddrName},
    {"\x8C\x68\x8F\xCC" /* 敬称 */, kAddrHonorific},
    {"\x98\x41\x96\xBC" /* 連名 */, kAddrJointName},
    {"\x98\x41\x96\xBC\x8C\x68\x8F\xCC" /* 連名敬称 */, kAddrJointHonorific},
    {"\x97\x58\x95\xD6\x94\xD4\x8D\x86" /* 郵便番号 */, kAddrZip},
    {"\x8F\x5A\x8F\x8A\x31" /* 住所1 */, kAddrAddress1},
    {"\x8F\x5A\x8F\x8A\x32" /* 住所2 */, kAddrAddress2},
    {"\x89\xEF\x8E\xD0\x96\xBC" /* 会社名 */, kAddrCompany},
    {"\x96\xF0\x90\x45" /* 役職 */, kAddrJobTitle},
    {"\x95\x94\x8F\x90\x96\xBC" /* 部署名 */, kAddrDepartment},
    {"\x45\x2D\x4D\x61\x69\x6C\x83\x41\x83\x68\x83\x8C\x83\x58" /* E-Mailアドレス */, kAddrEmail},
    {"Tel", kAddrTel},
    {"Fax", kAddrFax},
};

// The widest running number the book can hold, for fitting.
constexpr char kNumberSample[] = "9999";
constexpr char kFullWidthSpace[] = "\x81\x40" /* 　 */;
constexpr SInt16 kMeasureSize = 12;
constexpr SInt16 kLowestSize = 1;
constexpr SInt16 kHighestSize = 100;

// One printout at a time: the preview and its print copy share the chosen columns and the
// widths of the last fit.
struct SColumnState {
    SInt16 count = 0;
    SInt16 fields[CAddressListPrintSite::kColumnCount]{};
    const char* headers[CAddressListPrintSite::kColumnCount]{};
    SInt32 widths[CAddressListPrintSite::kColumnCount]{};
    SInt32 total = 0;
};

SColumnState& Columns()
{
    static SColumnState state;
    return state;
}

// The widest texts of the last fit at the measuring size, and what they were measured from.
struct SMeasures {
    // False while the texts are being measured, so a half-filled set is never reused.
    bool valid = false;
    UInt64 key = 0;
    std::string widest[CAddressListPrintSite::kColumnCount];
    SInt32 width[CAddressListPrintSite::kColumnCount]{};
};

SMeasures& Measures()
{
    static SMeasures measures;
    return measures;
}

// FNV-1a over the port's font and face, the columns and the selected records' texts in them.
class Fingerprint {
public:
    void Add(const void* inBytes, size_t inLength)
    {
        const auto* p = static_cast<const UInt8*>(inBytes);
        for (size_t i = 0; i < inLength; ++i) mHash = (mHash ^ p[i]) * 0x100000001B3ull;
    }
    // Hashes the value's bytes as they lie in memory, so it suits plain values without padding.
    template <class T>
    void AddValue(T inValue)
    {
        Add(&inValue, sizeof inValue);
    }
    UInt64 Value() const { return mHash; }

private:
    UInt64 mHash = 0xCBF29CE484222325ull;
};

// Only points at the text: the string or record behind it must outlive it and stay unchanged.
struct SText {
    const char* bytes = "";
    SInt16 length = 0;
};

SText TextOf(const char* inText) { return SText{inText, static_cast<SInt16>(std::strlen(inText))}; }
SText TextOf(const std::string& inText) { return SText{inText.data(), static_cast<SInt16>(inText.size())}; }
SText TextOf(ConstStringPtr inText) { return SText{reinterpret_cast<const char*>(inText + 1), inText[0]}; }

SInt32 Width(const SText& inText) { return inText.length > 0 ? TextWidth(inText.bytes, 0, inText.length) : 0; }

// QuickDraw coordinates have 16 bits. 40000 becomes 32767 here, where a plain cast would give
// -25536 and throw the line to the other side.
SInt16 Clamp16(SInt32 inValue)
{
    return static_cast<SInt16>(std::clamp<SInt32>(inValue, -32768, 32767));
}

// The text size is not part of the key, since fitLayout sets the measuring size before each call.
// Running numbers are left out too, because their column is measured with a fixed sample.
UInt64 MeasureKey(CAddressDoc* inDoc, const SColumnState& inColumns)
{
    Fingerprint f;
    CGrafPtr port = nullptr;
    GetPort(reinterpret_cast<GrafPtr*>(&port));
    f.AddValue(port != nullptr ? GetPortTextFont(port) : SInt16(0));
    f.AddValue(port != nullptr ? GetPortTextFace(port) : Style(0));
    f.AddValue(inColumns.count);
    f.Add(inColumns.fields, sizeof(SInt16) * static_cast<size_t>(inColumns.count));
    if (inDoc == nullptr) return f.Value();
    SAddressData record;
    for (SInt32 at = inDoc->GetFirstSelected(); at >= 0; at = inDoc->GetNextSelected(at)) {
        inDoc->GetData(at, record);
        for (SInt16 i = 0; i < inColumns.count; ++i)
            if (inColumns.fields[i] != CAddressListPrintSite::kNumberField) {
                ConstStringPtr text = record.Field(inColumns.fields[i]);
                // The length byte goes in with the text, so "AB" and "C" do not hash like "A" and
                // "BC".
                f.Add(text, size_t(text[0]) + 1);
            }
        // Marks the end of a record.
        f.AddValue(SInt8(-1));
    }
    return f.Value();
}

}  // namespace

CAddressListPrintSite::CAddressListPrintSite(LStream* inStream) : CAddressSite(inStream) { setDocument(nullptr); }

// The copy takes over the page and the page count, so ScrollToPanel works on it without a new
// count.
CAddressListPrintSite::CAddressListPrintSite(const CAddressListPrintSite& inOriginal)
    : LAttachable(inOriginal), CAddressSite(inOriginal), mPage(inOriginal.mPage), mPageCount(inOriginal.mPageCount)
{
}

CAddressListPrintSite::~CAddressListPrintSite() = default;

CSiteView* CAddressListPrintSite::makeClone() const { return new CAddressListPrintSite(*this); }

void CAddressListPrintSite::setPrintFields(const SInt32 inFlags[kColumnCount])
{
    SColumnState& c = Columns();
    // Chosen entries are packed to the front: flags set for entries 0 and 2 give two columns, the
    // number and the name. Only a flag of exactly 1 chooses. The widths stay those of the last fit
    // until fitLayout runs again.
    c.count = 0;
    for (SInt16 i = 0; i < kColumnCount; ++i)
        if (inFlags[i] == 1) {
            c.fields[c.count] = kTable[i].field;
            c.headers[c.count] = kTable[i].header;
            ++c.count;
        }
}

SInt16 CAddressListPrintSite::getColumnCount() { return Columns().count; }

SInt32 CAddressListPrintSite::getColumnWidth(SInt16 inColumn)
{
    const SColumnState& c = Columns();
    return inColumn >= 0 && inColumn < c.count ? c.widths[inColumn] : 0;
}

SInt16 CAddressListPrintSite::getColumnField(SInt16 inColumn)
{
    const SColumnState& c = Columns();
    return inColumn >= 0 && inColumn < c.count ? c.fields[inColumn] : -1;
}

SInt16 CAddressListPrintSite::tableField(SInt16 inEntry)
{
    return inEntry >= 0 && inEntry < kColumnCount ? kTable[inEntry].field : -1;
}

const char* CAddressListPrintSite::tableHeader(SInt16 inEntry)
{
    return inEntry >= 0 && inEntry < kColumnCount ? kTable[inEntry].header : "";
}

void CAddressListPrintSite::paperSize(const SDimension16& inFallbackFrame, CDMPoint& outSize)
{
    // Stays empty when the call below throws, which makes paperSizeOf use the fallback.
    Rect paper{0, 0, 0, 0};
    try {
        paper = GetPaperRect();
    } catch (...) {
        // No printer to ask: the postcard below.
    }
    paperSizeOf(paper, inFallbackFrame, outSize);
}

void CAddressListPrintSite::paperSizeOf(const Rect& inPaper, const SDimension16& inFallbackFrame, CDMPoint& outSize)
{
    if (!EmptyRect(&inPaper)) {
        // Turns pixels at 72 to the inch into tenths of a millimetre: a width of 595 gives 2099,
        // or 209.9 mm. Multiplying comes first because 254 / 72 alone would be cut to 3.
        outSize.set((SInt32(inPaper.right) - inPaper.left) * 254 / 72, (SInt32(inPaper.bottom) - inPaper.top) * 254 / 72);
        return;
    }
    // The frame only decides which way the 100 by 148 mm card lies; a square frame counts as lying
    // across.
    if (inFallbackFrame.width >= inFallbackFrame.height)
        outSize.set(1480, 1000);
    else
        outSize.set(1000, 1480);
}

void CAddressListPrintSite::getRealSize(CDMPoint& outSize) const { paperSize(mFrameSize, outSize); }

Boolean CAddressListPrintSite::fitLayout(SLayout& outLayout)
{
    // On success the port is left at the chosen text size, which drawPage relies on, so callers
    // must save the text state first. On failure outLayout is not touched.
    SColumnState& c = Columns();
    if (c.count == 0) return false;
    Rect page;
    getPageRect(page);
    const SInt32 pageWidth = SInt32(page.right) - page.left;
    const SInt32 pageHeight = SInt32(page.bottom) - page.top;

    // The widest text of each column at the measuring size. Every page of a printout fits
    // again over the same texts: they are measured once while they, the columns and the font
    // stay the same.
    TextSize(kMeasureSize);
    SMeasures& m = Measures();
    const UInt64 key = MeasureKey(getDocument(), c);
    if (!m.valid || m.key != key) {
        // Cleared first, so that an exception while measuring cannot leave mixed widths marked as
        // good.
        m.valid = false;
        for (SInt16 i = 0; i < c.count; ++i) {
            // Starting from the header keeps a column from being narrower than its own title.
            m.widest[i] = c.headers[i];
            m.width[i] = Width(TextOf(c.headers[i]));
        }
        if (CAddressDoc* doc = getDocument()) {
            const SInt32 numberWidth = Width(TextOf(kNumberSample));
            for (SInt16 i = 0; i < c.count; ++i)
                if (c.fields[i] == kNumberField && numberWidth > m.width[i]) {
                    m.width[i] = numberWidth;
                    m.widest[i] = kNumberSample;
                }
            SAddressData record;
            for (SInt32 at = doc->GetFirstSelected(); at >= 0; at = doc->GetNextSelected(at)) {
                doc->GetData(at, record);
                for (SInt16 i = 0; i < c.count; ++i) {
                    if (c.fields[i] == kNumberField) continue;
                    const SText text = TextOf(record.Field(c.fields[i]));
                    const SInt32 w = Width(text);
                    if (w > m.width[i]) {
                        m.width[i] = w;
                        // The bytes are copied because the text points into the record, which the
                        // next GetData overwrites.
                        m.widest[i].assign(text.bytes, static_cast<size_t>(text.length));
                    }
                }
            }
        }
        m.key = key;
        m.valid = true;
    }
    const std::string* widest = m.widest;
    const SInt32* width = m.width;
    SInt32 sum = 0;
    for (SInt16 i = 0; i < c.count; ++i) sum += width[i];
    if (sum == 0) return false;

    // The largest size at which the widest texts and a space per column fill nine tenths.
    const SInt32 target = pageWidth * 9 / 10;
    const SText space = TextOf(kFullWidthSpace);
    // A halving search: lo is a size that fits, or the smallest size untested, and hi is one that
    // does not fit or the upper limit. On a page 540 wide the first try is 18; if that fits, 59
    // follows, and if 59 is too large, 38. When the two are neighbours, lo is the answer. Size 1
    // is taken even if the texts do not fit at it.
    SInt32 lo = kLowestSize, hi = kHighestSize;
    // A page narrower than thirty pixels still starts at the smallest size, never at none.
    SInt32 size = std::max<SInt32>(kLowestSize, pageWidth / 30);
    do {
        TextSize(Clamp16(size));
        // Texts are measured again at each size, since widths need not grow in exact step with it.
        // The spaces stand for the gaps: one before each column and one after the last.
        SInt32 needed = Width(space) * (c.count + 1);
        for (SInt16 i = 0; i < c.count; ++i) needed += Width(TextOf(widest[i]));
        if (target < needed)
            hi = size;
        else
            lo = size;
        size = (lo + hi) / 2;
    } while (hi - lo > 1);

    // The last size tried may have been too large, so lo is set again before the final widths and
    // the line height are taken.
    TextSize(Clamp16(lo));
    c.total = 0;
    for (SInt16 i = 0; i < c.count; ++i) {
        c.widths[i] = Width(TextOf(widest[i]));
        c.total += c.widths[i];
    }
    if (c.total == 0) return false;
    FontInfo info{};
    GetFontInfo(&info);
    const SInt32 h = SInt32(info.ascent) + info.descent + info.leading;
    outLayout.page = page;
    outLayout.size = Clamp16(lo);
    outLayout.lineHeight = Clamp16(h);
    // A row takes two line heights, one for text and one for the gap, and one more is kept free at
    // the top. With a height of 700 and lines of 14 that is 686 / 28, so 24 rows.
    outLayout.rowsPerPage = h > 0 ? Clamp16((pageHeight - h) / (2 * h)) : 0;
    return true;
}

SInt32 CAddressListPrintSite::columnBoundary(const SLayout& inLayout, SInt16 inColumn)
{
    const SColumnState& c = Columns();
    if (c.total == 0) return 0;
    // The gaps, each one line high in width, come off before the rest is shared out by text width.
    // A page of 540 with lines of 12 and columns of 100 and 300 leaves 504, so the boundaries are
    // 126 and 504. Callers add the gaps back.
    const SInt32 available = (SInt32(inLayout.page.right) - inLayout.page.left) - (c.count + 1) * SInt32(inLayout.lineHeight);
    // Held in 64 bits because the product below could pass the range of 32.
    SInt64 sum = 0;
    for (SInt16 i = 0; i <= inColumn && i < c.count; ++i) sum += c.widths[i];
    return static_cast<SInt32>(SInt64(available) * sum / c.total);
}

SInt16 CAddressListPrintSite::pageCount(const SLayout& inLayout) const
{
    const SInt32 selected = getDocument() ? getDocument()->GetSelectCount() : 0;
    const SInt32 rows = inLayout.rowsPerPage;
    // Also guards the division. Pages are rounded up: at 24 rows, 23 records and the header fill
    // one page, while 24 records need two.
    if (rows < 1 || selected < 1) return 0;
    // The header takes the first row of the first page.
    return Clamp16((selected + 1 + rows - 1) / rows);
}

void CAddressListPrintSite::CountPanels(UInt32& outHorizPanels, UInt32& outVertPanels)
{
    if (getDocument() == nullptr) {
        outHorizPanels = outVertPanels = 0;
        return;
    }
    // Counting and drawing both start from the normalized text state, so they fit the same size
    // and agree on the rows per page. The object restores the port's settings at the end.
    StTextState text;
    StTextState::Normalize();
    SLayout layout;
    mPageCount = fitLayout(layout) ? pageCount(layout) : 0;
    outHorizPanels = 1;
    outVertPanels = static_cast<UInt32>(mPageCount);
}

Boolean CAddressListPrintSite::ScrollToPanel(const PanelSpec& inPanel)
{
    // Panels count from 1 and mPage from 0. It is set even when the answer is false; panel 0 gives
    // -1, which drawPage refuses.
    mPage = Clamp16(SInt64(inPanel.pageNumber) - 1);
    return inPanel.pageNumber >= 1 && inPanel.pageNumber <= UInt32(std::max<SInt16>(mPageCount, 0));
}

void CAddressListPrintSite::Draw(RgnHandle inSuperDrawRgnH)
{
    if (isPrintingSite())
        CSiteView::Draw(inSuperDrawRgnH);
    else
        CAddressSite::Draw(inSuperDrawRgnH);
}

void CAddressListPrintSite::DrawSelf()
{
    CAddressSite::DrawSelf();
    if (getDocument() == nullptr) return;
    StTextState text;
    StTextState::Normalize();
    StColorPenState pen;
    pen.Normalize();
    // Fitted again for each page, because drawPage needs both the layout and the text size that
    // fitLayout leaves in the port.
    SLayout layout;
    if (fitLayout(layout)) drawPage(layout);
}

void CAddressListPrintSite::drawPage(const SLayout& inLayout)
{
    const SColumnState& c = Columns();
    CAddressDoc* doc = getDocument();
    const SInt32 rows = inLayout.rowsPerPage;
    if (doc == nullptr || rows < 1 || mPage < 0) return;
    const SInt32 h = inLayout.lineHeight;
    const SInt32 left = inLayout.page.left, top = inLayout.page.top;
    SInt32 boundary[kColumnCount];
    for (SInt16 i = 0; i < c.count; ++i) boundary[i] = columnBoundary(inLayout, i);

    // Row k of the sequence: the header for 0, else selected record k - 1 in display order.
    const SInt32 first = SInt32(mPage) * rows;
    SInt32 at = -1;  // the display index of the record of row k - 1
    // The selection can only be walked from its start, so the records of earlier pages are stepped
    // over. On page 1 with 24 rows the loop takes 23 steps and stops at the last record of page 0.
    // On page 0 it does not run, and at stays -1.
    for (SInt32 k = 1; k < first; ++k) {
        at = at < 0 ? doc->GetFirstSelected() : doc->GetNextSelected(at);
        if (at < 0) return;
    }
    SAddressData record;
    SInt32 drawn = 0;
    for (SInt32 r = 0; r < rows; ++r) {
        const SInt32 k = first + r;
        // Row 0 exists on the first page alone, so later pages carry no header.
        if (k >= 1) {
            at = at < 0 ? doc->GetFirstSelected() : doc->GetNextSelected(at);
            // The last page may end early; the rules below then enclose only the rows drawn.
            if (at < 0) break;
            doc->GetData(at, record);
        }
        // With lines of 14, rows start 14, 42 and 70 below the top, each with an empty line after
        // it for the rule.
        const SInt32 rowTop = top + h + 2 * h * r;
        for (SInt16 i = 0; i < c.count; ++i) {
            // Declared outside the branches because text points into it until the drawing call.
            std::string number;
            SText text;
            if (k == 0) {
                text = TextOf(c.headers[i]);
            } else if (c.fields[i] == kNumberField) {
                // The position in the display order, not a count of selected records, so numbers
                // may skip.
                number = std::to_string(at + 1);
                text = SText{number.data(), static_cast<SInt16>(number.size())};
            } else {
                text = TextOf(record.Field(c.fields[i]));
            }
            if (text.length == 0) continue;
            // Column i has i + 1 gaps to its left. With boundary 126 and lines of 12, the first
            // column starts at 12 and the second at 150.
            const SInt32 boxLeft = i == 0 ? left + h : left + boundary[i - 1] + (i + 1) * h;
            // The box reaches 1000 pixels past the column, so its right edge does not confine a
            // text that turns out slightly wide. Being flush left, the text does not shift.
            const Rect box{Clamp16(rowTop), Clamp16(boxLeft), Clamp16(rowTop + h),
                           Clamp16(left + boundary[i] + (i + 1) * h + 1000)};
            UTextDrawing::DrawWithJustification(text.bytes, text.length, box, teFlushLeft, true);
        }
        ++drawn;
    }
    // The rules need at least one row and one column: boundary[c.count - 1] has no meaning for
    // zero columns.
    if (drawn == 0 || c.count == 0) return;

    const SInt32 lineLeft = left + h / 2;
    // The same place as the last vertical rule. For boundary 504, two columns and lines of 12 it
    // is 6 + 504 + 24 = 534, half a line short of a right edge at 540.
    const SInt32 lineRight = lineLeft + boundary[c.count - 1] + c.count * h;
    // One rule more than there are rows, each in the middle of a gap: with lines of 14 they lie 7,
    // 35 and 63 below the top.
    for (SInt32 k = 0; k <= drawn; ++k) {
        const SInt16 y = Clamp16(top + h / 2 + 2 * h * k);
        MoveTo(Clamp16(lineLeft), y);
        LineTo(Clamp16(lineRight), y);
    }
    const SInt16 lineTop = Clamp16(top + h / 2);
    // Works out to top + 2 * h * drawn + h / 2, the height of the last horizontal rule, so the
    // corners meet.
    const SInt16 lineBottom = Clamp16(top + 2 * h + 2 * h * (drawn - 1) + h / 2);
    MoveTo(Clamp16(lineLeft), lineTop);
    LineTo(Clamp16(lineLeft), lineBottom);
    for (SInt16 i = 0; i < c.count; ++i) {
        // Half a line height past the column's end and as far before the next text: in the example
        // with boundary 126 the rule is at 144, between 138 and 150.
        const SInt16 x = Clamp16(lineLeft + boundary[i] + (i + 1) * h);
        MoveTo(x, lineTop);
        LineTo(x, lineBottom);
    }
}
