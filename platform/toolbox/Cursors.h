#pragma once
// Cursors: the standard arrow and watch, theme cursors, and cursors from 'CURS' resources
// (68 bytes: sixteen big-endian rows of image, sixteen of mask, the hot spot's v and h).

#include "platform/core/MacTypes.h"
#include "platform/toolbox/Theme.h"

using Bits16 = UInt16[16];
struct Cursor {
    Bits16 data{};
    Bits16 mask{};
    Point hotSpot{};
};
using CursPtr = Cursor*;
using CursHandle = Cursor**;

enum : SInt16 { iBeamCursor = 1, crossCursor = 2, plusCursor = 3, watchCursor = 4 };

void InitCursor();  // the arrow, shown
// A cursor from its 'CURS' resource, or the system's for IDs 1 to 4; null when missing or short.
// The handle belongs to the Cursor Manager and stays valid for the run.
CursHandle GetCursor(SInt16 cursorID);
void SetCursor(const Cursor* crsr);
Cursor* GetQDGlobalsArrow(Cursor* arrow);
OSStatus SetThemeCursor(ThemeCursor inCursor);
void HideCursor();
void ShowCursor();
void ObscureCursor();

namespace cursors {
// What the cursor is now, for tests: a system cursor kind, or -1 for a cursor image.
SInt32 CurrentKind();
}  // namespace cursors
