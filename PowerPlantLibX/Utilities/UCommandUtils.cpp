/*
 * Holds mostly independent helpers for rectangles, menus, commands, memory and streams. Fitting
 * computes the largest size of the same proportions and then centres it in the box. A posted
 * command becomes a one-shot idle task that owns its parameter and, at its turn, goes through the
 * immediate send. Its target is therefore looked up when the task runs, not when the command is
 * posted.
 */
#include "PowerPlantLibX/Utilities/UCommandUtils.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LPeriodical.h"
#include "platform/framework/LStream.h"
#include "platform/resources/Resources.h"

void CenterRect(const Rect& inOuter, Rect& ioInner)
{
    // Both edges move by the same offset, so the size stays. An odd difference is cut toward zero:
    // 0 to 41 centred in 0 to 100 gives 59 / 2 = 29 and becomes 29 to 70.
    const SInt32 dh = (inOuter.left + inOuter.right - ioInner.left - ioInner.right) / 2;
    const SInt32 dv = (inOuter.top + inOuter.bottom - ioInner.top - ioInner.bottom) / 2;
    ioInner.left = static_cast<SInt16>(ioInner.left + dh);
    ioInner.right = static_cast<SInt16>(ioInner.right + dh);
    ioInner.top = static_cast<SInt16>(ioInner.top + dv);
    ioInner.bottom = static_cast<SInt16>(ioInner.bottom + dv);
}

SDimension16 calcFixedAspectSize(SDimension16 inSize, SDimension16 inBox)
{
    // Tries the full box height first and takes the full box width when the scaled width is not
    // smaller than the box. For 200 x 100 in a 100 x 100 box the width would be 200, so the result
    // is 100 wide and 50 high.
    const SInt32 width = CRatio(inSize.width * inBox.height, inSize.height).ToInteger();
    if (width < inBox.width) return SDimension16{static_cast<SInt16>(width), inBox.height};
    return SDimension16{inBox.width, static_cast<SInt16>(CRatio(inSize.height * inBox.width, inSize.width).ToInteger())};
}

void CalcFitRect(const Rect& inBox, Rect& ioRect)
{
    const SDimension16 size{static_cast<SInt16>(ioRect.right - ioRect.left), static_cast<SInt16>(ioRect.bottom - ioRect.top)};
    const SDimension16 box{static_cast<SInt16>(inBox.right - inBox.left), static_cast<SInt16>(inBox.bottom - inBox.top)};
    const SDimension16 fit = calcFixedAspectSize(size, box);
    // Rect lists top, left, bottom, right, so the height comes before the width.
    ioRect = Rect{0, 0, fit.height, fit.width};
    CenterRect(inBox, ioRect);
}

void GetIndRect(Rect& outRect, SInt16 inResID, SInt16 inIndex)
{
    // Cleared first, so that every early return leaves the empty rectangle.
    outRect = Rect{0, 0, 0, 0};
    Handle h = GetResource('RCT#', inResID);
    if (h == nullptr || inIndex < 1) return;
    const SInt32 size = GetHandleSize(h);
    if (size < 2) return;
    const auto* bytes = reinterpret_cast<const UInt8*>(*h);
    const SInt16 count = static_cast<SInt16>(endian::ReadBE16(bytes));
    // The count must agree with the bytes that are really there.
    if (inIndex > count || 2 + inIndex * 8 > size) return;
    // A two-byte count precedes the eight-byte rectangles: index 3 starts at byte 18 and needs 26
    // bytes in all.
    const UInt8* r = bytes + 2 + (inIndex - 1) * 8;
    outRect.top = static_cast<SInt16>(endian::ReadBE16(r));
    outRect.left = static_cast<SInt16>(endian::ReadBE16(r + 2));
    outRect.bottom = static_cast<SInt16>(endian::ReadBE16(r + 4));
    outRect.right = static_cast<SInt16>(endian::ReadBE16(r + 6));
}

SInt16 FindMenuItem(MenuRef inMenu, const unsigned char* inText)
{
    if (inMenu == nullptr || inText == nullptr) return 0;
    const UInt16 count = CountMenuItems(inMenu);
    for (UInt16 i = 1; i <= count; ++i) {
        Str255 text;
        GetMenuItemText(inMenu, static_cast<SInt16>(i), text);
        if (pstr::Equal(text, inText)) return static_cast<SInt16>(i);
    }
    return 0;
}

void SendCommand(SInt32 inCommand, void* ioParam)
{
    LCommander* target = LCommander::GetTarget();
    if (target == nullptr) return;
    target->ProcessCommand(inCommand, ioParam);
    LCommander::SetUpdateCommandStatus(true);
}

namespace {

class CPostCommandPeriodical : public LPeriodical {
public:
    CPostCommandPeriodical(SInt32 inCommand, CPostParam* inParam) : mCommand(inCommand), mParam(inParam) {}
    SInt32 GetCommand() const { return mCommand; }
    void DontSend() { mSend = false; }

    void SpendTime(const EventRecord&) override
    {
        // Leaves the idle queue before the command runs and before the guard below deletes the
        // task.
        StopIdling();
        // The two guards free the task and its parameter even when the command throws or is not
        // sent.
        std::unique_ptr<CPostCommandPeriodical> self(this);
        std::unique_ptr<CPostParam> param(mParam);
        mParam = nullptr;
        if (mSend) SendCommand(mCommand, param.get());
    }

private:
    SInt32 mCommand;
    CPostParam* mParam;
    bool mSend = true;
};

}  // namespace

void PostCommand(SInt32 inCommand, CPostParam* inParam, bool inAllowDuplicates)
{
    std::unique_ptr<CPostParam> param(inParam);
    auto task = std::make_unique<CPostCommandPeriodical>(inCommand, param.release());
    // The search must come before StartIdling, or the new task would find itself. A duplicate is
    // still queued, but muted, so that its idle turn frees the parameter.
    if (!inAllowDuplicates) {
        LPeriodical* waiting = LPeriodical::FindIdlerFromEnd([inCommand](LPeriodical* p) {
            auto* posted = dynamic_cast<CPostCommandPeriodical*>(p);
            return posted && posted->GetCommand() == inCommand;
        });
        if (waiting) task->DontSend();
    }
    task->StartIdling();
    task.release();  // deletes itself at its idle turn
}

void BlockFill(void* outPtr, unsigned char inValue, UInt32 inCount) { std::memset(outPtr, inValue, inCount); }

void streamToStream(LStream& outDst, LStream& inSrc, SInt32 inLength, SInt32 inBufferSize)
{
    if (inLength == 0) return;
    if (inBufferSize <= 0) Throw_(err_AssertFailed);
    std::unique_ptr<UInt8[]> buffer(new (std::nothrow) UInt8[static_cast<std::size_t>(inBufferSize)]);
    if (!buffer) Throw_(err_AssertFailed);
    SInt32 remaining = inLength < 0 ? inSrc.GetLength() - inSrc.GetMarker() : inLength;
    // Stops at the end of the source too, so fewer bytes than asked may be copied without an
    // error. 2500 bytes through a 1024-byte buffer go as 1024, 1024 and 452.
    while (remaining > 0 && inSrc.GetMarker() < inSrc.GetLength()) {
        const SInt32 chunk = remaining < inBufferSize ? remaining : inBufferSize;
        const SInt32 got = inSrc.ReadData(buffer.get(), chunk);
        if (got <= 0) Throw_(err_AssertFailed);
        outDst.WriteBlock(buffer.get(), got);
        remaining -= got;
    }
}
