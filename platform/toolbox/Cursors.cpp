/*
 * Keeps the current cursor's kind and a nested hide count, and passes changes to the backend when
 * there is one. GetCursor builds a record once per ID, from resource bytes or as a marked copy of
 * the arrow, and keeps it in a map for later calls. SetCursor then tells marked records, the arrow
 * and plain images apart by address first and content second.
 */
#include "platform/toolbox/Cursors.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/resources/Resources.h"
#include "platform/toolbox/Backend.h"

namespace {

using SC = toolbox::Backend::SystemCursor;

SInt32 gKind = static_cast<SInt32>(SC::Arrow);
// Depth of nested HideCursor calls; the cursor shows at 0.
SInt32 gHidden = 0;

// The arrow as the classic bit image, so programs that read it find the familiar shape.
const Cursor kArrow = {
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600,
     0x0300, 0x0300, 0x0000},
    {0xC000, 0xE000, 0xF000, 0xF800, 0xFC00, 0xFE00, 0xFF00, 0xFF80, 0xFFC0, 0xFFE0, 0xFE00, 0xEF00, 0xCF00,
     0x8780, 0x0780, 0x0380},
    {1, 1}};

// Cursor handles by ID, kept for the run as a resource would be.
std::map<SInt16, Cursor**>& Loaded()
{
    // Never destroyed, so the handles stay reachable until the process ends.
    static auto* m = new std::map<SInt16, Cursor**>;
    return *m;
}

// A handle that marks a system cursor: its record is the arrow's, and the ID says which.
std::map<const Cursor*, SC>& SystemMarks()
{
    // Keyed by the record's address, so a mark holds only while that record stays where it is.
    static std::map<const Cursor*, SC> m;
    return m;
}

void Show(SC kind)
{
    gKind = static_cast<SInt32>(kind);
    if (auto* b = toolbox::CurrentBackend()) b->SetCursor(kind);
}

}  // namespace

// Drops all pending hides at once, whatever their depth, before setting the arrow.
void InitCursor()
{
    gHidden = 0;
    if (auto* b = toolbox::CurrentBackend()) b->ShowCursor(true);
    Show(SC::Arrow);
}

CursHandle GetCursor(SInt16 id)
{
    auto it = Loaded().find(id);
    if (it != Loaded().end()) return it->second;
    // The record is allocated before the resource is looked up, so the failure branch below has to
    // free it.
    Cursor** h = reinterpret_cast<Cursor**>(NewHandleClear(sizeof(Cursor)));
    if (!h) return nullptr;
    Handle res = GetResource('CURS', id);
    // 32 bytes of image, 32 of mask and 4 of hot spot make the 68; a shorter resource counts as
    // missing.
    if (res && GetHandleSize(res) >= 68) {
        const auto* p = reinterpret_cast<const UInt8*>(*res);
        for (int i = 0; i < 16; ++i) {
            (**h).data[i] = endian::ReadBE16(p + 2 * i);
            (**h).mask[i] = endian::ReadBE16(p + 32 + 2 * i);
        }
        (**h).hotSpot.v = static_cast<SInt16>(endian::ReadBE16(p + 64));
        (**h).hotSpot.h = static_cast<SInt16>(endian::ReadBE16(p + 66));
    } else if (id >= iBeamCursor && id <= watchCursor) {
        **h = kArrow;
        static const SC kinds[] = {SC::IBeam, SC::Cross, SC::Plus, SC::Watch};
        // IDs start at 1 and the table at 0: watchCursor, 4, takes kinds[3].
        SystemMarks()[*h] = kinds[id - 1];
    } else {
        DisposeHandle(reinterpret_cast<Handle>(h));
        return nullptr;
    }
    Loaded()[id] = h;
    return h;
}

void SetCursor(const Cursor* c)
{
    if (!c) return;
    // Marks are looked up before the comparison below, because a marked record holds the arrow's
    // bytes and would otherwise show as the arrow.
    auto mark = SystemMarks().find(c);
    if (mark != SystemMarks().end()) {
        Show(mark->second);
        return;
    }
    if (std::memcmp(c, &kArrow, sizeof kArrow) == 0) {
        Show(SC::Arrow);
        return;
    }
    gKind = -1;
    toolbox::CursorImage img;
    for (int i = 0; i < 16; ++i) {
        img.data[i] = c->data[i];
        img.mask[i] = c->mask[i];
    }
    img.hotSpot = c->hotSpot;
    if (auto* b = toolbox::CurrentBackend()) b->SetCursor(img);
}

Cursor* GetQDGlobalsArrow(Cursor* arrow)
{
    if (arrow) *arrow = kArrow;
    return arrow;
}

OSStatus SetThemeCursor(ThemeCursor c)
{
    switch (c) {
    case kThemeIBeamCursor: Show(SC::IBeam); break;
    case kThemeCrossCursor: Show(SC::Cross); break;
    case kThemePlusCursor: Show(SC::Plus); break;
    case kThemeWatchCursor:
    case kThemeSpinningCursor: Show(SC::Watch); break;
    case kThemePointingHandCursor:
    case kThemeOpenHandCursor:
    case kThemeClosedHandCursor: Show(SC::Hand); break;
    case kThemeResizeLeftCursor:
    case kThemeResizeRightCursor:
    case kThemeResizeLeftRightCursor: Show(SC::ResizeLeftRight); break;
    case kThemeResizeUpCursor:
    case kThemeResizeDownCursor:
    case kThemeResizeUpDownCursor: Show(SC::ResizeUpDown); break;
    default: Show(SC::Arrow); break;
    }
    return noErr;
}

void HideCursor()
{
    // Only the outermost hide reaches the backend: after two hides, the first ShowCursor merely
    // lowers the count to 1.
    if (gHidden++ == 0)
        if (auto* b = toolbox::CurrentBackend()) b->ShowCursor(false);
}

void ShowCursor()
{
    // A surplus show is ignored, so the count can't go negative and upset a later hide.
    if (gHidden == 0) return;
    if (--gHidden == 0)
        if (auto* b = toolbox::CurrentBackend()) b->ShowCursor(true);
}

void ObscureCursor() {}

namespace cursors {
SInt32 CurrentKind() { return gKind; }
}  // namespace cursors
