#pragma once
// What the parts of TextEdit share (TextEdit.cpp: records and editing; TextEditLayout.cpp:
// measuring, line layout, drawing and scrolling; TextEditStyles.cpp; TextEditScrap.cpp).
// For those files only.

#include <string>
#include <string_view>
#include <vector>

#include "platform/qd/QuickDraw.h"
#include "platform/toolbox/TextEdit.h"

namespace textedit::detail {

// Makes the record's port current with its text settings for measuring and drawing, and puts
// back the port and the settings afterwards.
class PortScope {
public:
    explicit PortScope(const TERec& te)
    {
        GetPort(&mSaved);
        mPort = te.inPort ? te.inPort : mSaved;
        if (mPort) {
            SetPort(mPort);
            mFont = mPort->txFont;
            mFace = mPort->txFace;
            mSize = mPort->txSize;
            mMode = mPort->txMode;
        }
    }
    ~PortScope()
    {
        if (mPort) {
            mPort->txFont = mFont;
            mPort->txFace = mFace;
            mPort->txSize = mSize;
            mPort->txMode = mMode;
        }
        SetPort(mSaved);
    }
    PortScope(const PortScope&) = delete;
    PortScope& operator=(const PortScope&) = delete;
    GrafPtr port() const { return mPort; }

private:
    GrafPtr mSaved = nullptr;
    GrafPtr mPort = nullptr;
    SInt16 mFont = 0, mSize = 0, mMode = 0;
    Style mFace = 0;
};

// The record of a handle TENew or TEStyleNew made and TEDispose has not disposed of, else null.
TERec* Rec(TEHandle h);

// Measuring, in the record's port.
void UseStyle(const TextStyle& st);
const FontInfo& MetricsOf(const TextStyle& st);
SInt32 WidthOf(const TextStyle& st, const char* bytes, SInt32 len);
SInt32 ShownWidth(const TERec& te, const TextStyle& st, const char* bytes, SInt32 len);

// The text, its characters, style runs and lines.
std::string_view TextOf(const TERec& te);
SInt32 CharLen(std::string_view text, SInt32 offset);
bool IsDoubleByteAt(std::string_view text, SInt32 offset);
size_t RunIndexAt(const TERec& te, SInt32 offset);
TextStyle StyleOfRun(const TERec& te, size_t run);
TextStyle InsertStyle(const TERec& te, SInt32 offset);
SInt32 LineIndex(const TERec& te, SInt32 offset);
SInt32 CharStartIn(const TERec& te, SInt32 offset);
SInt32 NextCharIn(const TERec& te, SInt32 offset);
SInt32 PrevCharIn(const TERec& te, SInt32 offset);
SInt32 SpanWidth(const TERec& te, SInt32 from, SInt32 to);
bool BreaksBefore(std::string_view text, SInt32 offset);
SInt32 LineEndExcludingBreak(const TERec& te, SInt32 line);
SInt32 JustOffset(const TERec& te, SInt32 line);
SInt32 XOf(const TERec& te, SInt32 line, SInt32 offset);
SInt32 LineTop(const TERec& te, SInt32 line);
SInt32 LineBottom(const TERec& te, SInt32 line);
SInt32 CaretLine(const TERec& te, SInt32 offset);
void Layout(TERec& te);
void PlainMetrics(TERec& te);

// Drawing, hit-testing and scrolling.
Rect CaretRect(const TERec& te);
void DrawLines(const TERec& te, SInt32 first, SInt32 last, const Rect& area, bool below);
void RedrawFrom(const TERec& te, SInt32 firstLine);
void RedrawOffsets(const TERec& te, SInt32 a, SInt32 b);
SInt32 OffsetAtX(const TERec& te, SInt32 line, SInt32 h);
SInt32 OffsetAtPoint(const TERec& te, Point pt);
void ScrollBy(TERec& te, SInt32 dh, SInt32 dv);
void ShowOffset(TERec& te, SInt32 offset);
bool AutoScrolls(const TERec& te);

// Editing.
std::string WholeChars(const char* bytes, SInt32 length);
std::string FitChars(std::string text, SInt32 room);
bool Replace(TERec& te, SInt32 start, SInt32 end, std::string bytes, SInt32 caret, bool redraw,
             const std::vector<TEStyleRun>* insRuns = nullptr);
void SetSelection(TERec& te, SInt32 a, SInt32 b, bool redraw);

}  // namespace textedit::detail
