#pragma once
// TextEdit over Shift-JIS bytes: one record per edited text, up to 32767 bytes, a selection that
// always lies on character boundaries, word-wrapped lines (or return-only breaks), plain or
// styled text (font, size, face and colour per run), keys, clicks, the scrap, scrolling, caret
// blink and the inline input area the text services mark in the text.
//
// Coordinates are the local coordinates of the port current when the record was made; drawing
// goes to that port, clipped to the view rectangle.

#include <functional>
#include <vector>

#include "platform/core/MacTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/TextJustification.h"

inline constexpr SInt32 kTEMaxLength = 32767;

struct TextStyle {
    SInt16 tsFont = 0;
    Style tsFace = 0;
    SInt16 tsSize = 0;
    RGBColor tsColor{};
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// TESetStyle / TEReplaceStyle modes.
enum : SInt16 {
    doFont = 1,
    doFace = 2,
    doSize = 4,
    doColor = 8,
    doAll = 15,
    addSize = 16,
    doToggle = 32,
};

// Alignment.
enum : SInt16 {
    teJustLeft = 0,
    teJustCenter = 1,
    teJustRight = -1,
    teForceLeft = -2,
};

// TEFeatureFlag features and actions.
enum : SInt16 {
    teFAutoScroll = 0,
    teFTextBuffering = 1,
    teFOutlineHilite = 2,
    teFInlineInput = 3,
    teFUseWhiteBackground = 4,
    teFUseInlineInput = 5,
    teFInlineInputAutoScroll = 6,
};
enum : SInt16 { teBitClear = 0, teBitSet = 1, teBitTest = -1 };

struct TERec;
using TEPtr = TERec*;
using TEHandle = TERec**;

// Called over and over while TEClick tracks the mouse; answering false stops the tracking.
using TEClickLoopProcPtr = Boolean (*)(TEPtr te);
using TEClickLoopUPP = TEClickLoopProcPtr;

// One style run: the style from byte `start` to the next run.
struct TEStyleRun {
    SInt32 start = 0;
    TextStyle style{};
};

// A style scrap: runs with offsets relative to the start of the text they came with.
struct TEStyleScrap {
    std::vector<TEStyleRun> runs;
};
using StScrpHandle = TEStyleScrap*;

struct TERec {
    Rect destRect{};
    Rect viewRect{};
    Rect selRect{};
    SInt16 lineHeight = 0;  // plain text; -1 for styled text, whose lines have their own
    SInt16 fontAscent = 0;
    Point selPoint{};
    SInt16 selStart = 0;
    SInt16 selEnd = 0;
    SInt16 active = 0;
    UInt32 clickTime = 0;
    SInt16 clickLoc = -1;
    UInt32 caretTime = 0;
    SInt16 caretState = 0;  // 1 while the caret is shown
    SInt16 just = teFlushDefault;
    SInt16 teLength = 0;
    Handle hText = nullptr;
    SInt16 crOnly = 0;  // negative: lines break at returns only
    SInt16 txFont = 0;
    Style txFace = 0;
    SInt16 txMode = srcOr;
    SInt16 txSize = 0;
    GrafPtr inPort = nullptr;
    TEClickLoopUPP clickLoop = nullptr;
    RefCon refCon = 0;  // the owner's, for click loops and hooks
    SInt16 nLines = 0;
    std::vector<SInt16> lineStarts;  // nLines + 1 entries; the last is teLength

    // Styles: always at least one run, starting at 0. Plain text keeps exactly one.
    bool styled = false;
    std::vector<TEStyleRun> runs;
    // Per line: height and ascent (styled text takes the largest run on the line).
    std::vector<SInt16> lineHeights;
    std::vector<SInt16> lineAscents;

    UInt8 maskChar = 0;  // when set, every character shows as this one (password fields)
    UInt32 features = 0;  // bits of the TEFeatureFlag features
    UInt8 pendingLead = 0;  // the first byte of a double-byte character typed with TEKey

    // The inline input area marked by the text services (byte offsets, -1 when none) and the
    // active clause inside it.
    SInt32 inputStart = -1;
    SInt32 inputEnd = -1;
    SInt32 clauseStart = -1;
    SInt32 clauseEnd = -1;

    // Tops of the lines relative to destRect.top; nLines + 1 entries (the last is the height).
    std::vector<SInt32> lineTops;
    // A style set at an empty selection, for the next text typed there.
    bool hasNullStyle = false;
    TextStyle nullStyle{};
};

// ---- creating and disposing ----
TEHandle TENew(const Rect* destRect, const Rect* viewRect);
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle hTE);

// ---- text ----
void TESetText(const void* text, SInt32 length, TEHandle hTE);
Handle TEGetText(TEHandle hTE);
// Inserts before the selection; the selection moves with the text after it.
void TEInsert(const void* text, SInt32 length, TEHandle hTE);
void TEStyleInsert(const void* text, SInt32 length, StScrpHandle hST, TEHandle hTE);
void TEDelete(TEHandle hTE);
void TEKey(CharParameter key, TEHandle hTE);
void TECalText(TEHandle hTE);

// ---- selection and mouse ----
// 32767 (or anything past the end) means the end; offsets inside a double-byte character move
// to its start.
void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle hTE);
void TEClick(Point pt, Boolean fExtend, TEHandle hTE);
void TESetClickLoop(TEClickLoopUPP clikProc, TEHandle hTE);
void TEActivate(TEHandle hTE);
void TEDeactivate(TEHandle hTE);
void TEIdle(TEHandle hTE);

// ---- scrap ----
// TECut and TECopy fill TextEdit's own scrap; TEToScrap puts it on the desk scrap as 'TEXT'
// (and TEFromScrap takes the desk scrap's text back). TEPaste pastes TextEdit's scrap.
void TECut(TEHandle hTE);
void TECopy(TEHandle hTE);
void TEPaste(TEHandle hTE);
void TEStylePaste(TEHandle hTE);
OSErr TEToScrap();
OSErr TEFromScrap();
Handle TEScrapHandle();
SInt32 TEGetScrapLength();
void TESetScrapLength(SInt32 length);

// ---- drawing and scrolling ----
void TEUpdate(const Rect* rUpdate, TEHandle hTE);
void TETextBox(const void* text, SInt32 length, const Rect* box, SInt16 just);
void TEScroll(SInt16 dh, SInt16 dv, TEHandle hTE);
void TEPinScroll(SInt16 dh, SInt16 dv, TEHandle hTE);
void TESelView(TEHandle hTE);
void TEAutoView(Boolean fAuto, TEHandle hTE);
SInt16 TEFeatureFlag(SInt16 feature, SInt16 action, TEHandle hTE);
void TESetAlignment(SInt16 just, TEHandle hTE);

// ---- geometry ----
// The point at the bottom left of the place of the character at offset.
Point TEGetPoint(SInt16 offset, TEHandle hTE);
SInt16 TEGetOffset(Point pt, TEHandle hTE);
// Height of lines startLine..endLine (1-based, inclusive, either order).
SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle hTE);

// ---- styles ----
void TEGetStyle(SInt16 offset, TextStyle* theStyle, SInt16* lineHeight, SInt16* fontAscent, TEHandle hTE);
void TESetStyle(SInt16 mode, const TextStyle* newStyle, Boolean fRedraw, TEHandle hTE);
SInt32 TENumStyles(SInt32 rangeStart, SInt32 rangeEnd, TEHandle hTE);
// The runs of the selection (owned by the caller: TEDisposeStyleScrap).
StScrpHandle TEGetStyleScrapHandle(TEHandle hTE);
void TEUseStyleScrap(SInt32 rangeStart, SInt32 rangeEnd, StScrpHandle newStyles, Boolean fRedraw, TEHandle hTE);
void TEDisposeStyleScrap(StScrpHandle h);

namespace textedit {

// Replaces bytes [start, end) by the given ones (the new bytes take the style at start) and puts
// the caret at caret (or keeps the selection in step with the text when caret is negative).
// Answers false when the text would pass 32767 bytes. Used by the text services.
bool ReplaceRange(TEHandle hTE, SInt32 start, SInt32 end, const char* bytes, SInt32 length, SInt32 caret = -1);
// Marks the inline input area and its active clause (-1: none) and redraws them.
void SetInputArea(TEHandle hTE, SInt32 inputStart, SInt32 inputEnd, SInt32 clauseStart, SInt32 clauseEnd);
// Whether a record is alive (made by TENew or TEStyleNew and not disposed).
bool IsAlive(TEHandle hTE);
// Start of the character that holds the byte at offset (scanning from its line's start).
SInt32 CharStart(TEHandle hTE, SInt32 offset);
// Offset of the character boundary after/before offset.
SInt32 NextChar(TEHandle hTE, SInt32 offset);
SInt32 PrevChar(TEHandle hTE, SInt32 offset);
// Line (0-based) that holds offset.
SInt32 LineOf(TEHandle hTE, SInt32 offset);
// Scrolls so that the caret place of offset can be seen, whatever the auto-scroll flag.
void ShowPlace(TEHandle hTE, SInt32 offset);
// Called from TEDispose; the text services forget a record they were editing.
void SetDisposeHook(std::function<void(TEHandle)> hook);

}  // namespace textedit
