// Picture recording hooks: filled in by the picture recorder.
#include "platform/qd/QDInternal.h"

namespace qd::detail {
// Each hook takes a port and what was drawn, ignores both and returns, so with these bodies a call
// adds nothing to a picture and changes no state.
void PictRecordShape(GrafPtr, Verb, UInt8, const Rect&, SInt16, SInt16, const Pattern*) {}
void PictRecordRgn(GrafPtr, Verb, RgnHandle, const Pattern*) {}
void PictRecordPoly(GrafPtr, Verb, PolyHandle, const Pattern*) {}
void PictRecordLine(GrafPtr, Point, Point) {}
void PictRecordBits(GrafPtr, const BitMap*, const Rect&, const Rect&, SInt16, RgnHandle) {}
void PictRecordText(GrafPtr, Point, const char*, SInt32) {}
void PictRecordComment(GrafPtr, SInt16, SInt16, Handle) {}
}  // namespace qd::detail
