#pragma once
// Small shared helpers: fitting and centring rectangles, default rectangles from 'RCT#'
// resources, menu items by text, commands sent to the target now or at the next idle moment,
// filling memory and copying between streams.

#include "platform/framework/FrameworkTypes.h"
#include "platform/qd/QDTypes.h"
#include "platform/toolbox/Menus.h"

class LStream;

void CenterRect(const Rect& inOuter, Rect& ioInner);
SDimension16 calcFixedAspectSize(SDimension16 inSize, SDimension16 inBox);
void CalcFitRect(const Rect& inBox, Rect& ioRect);
// Rectangle inIndex (from 1) of 'RCT#' inResID; the empty rectangle when missing.
void GetIndRect(Rect& outRect, SInt16 inResID, SInt16 inIndex);
// The 1-based item whose text equals inText, 0 when none.
SInt16 FindMenuItem(MenuRef inMenu, const unsigned char* inText);

// The parameter of a posted command; deleted once the command has been sent or dropped.
class CPostParam {
public:
    CPostParam() = default;
    virtual ~CPostParam() = default;
    CPostParam(const CPostParam&) = delete;
    CPostParam& operator=(const CPostParam&) = delete;
};

// Passes the command to the current target now; nothing without a target.
void SendCommand(SInt32 inCommand, void* ioParam);
// Sends the command at the next idle turn; takes the parameter. Without duplicates, a post of a
// command that is already waiting is dropped.
void PostCommand(SInt32 inCommand, CPostParam* inParam, bool inAllowDuplicates);
void BlockFill(void* outPtr, unsigned char inValue, UInt32 inCount);
// Copies inLength bytes (-1: to the end) through a buffer of inBufferSize bytes.
void streamToStream(LStream& outDst, LStream& inSrc, SInt32 inLength, SInt32 inBufferSize);
