/*
 * Resizes one object by a dragged handle, showing an outline until fix applies it. Each step
 * starts again from the object's unchanged frame and the pointer's distance from the anchor;
 * calcEdge handles the four sides and calcCorner the corners. Both work in 32-bit edges and leave
 * their result in mCandidate, which drawInvert outlines. Shift keeps the proportions and Control
 * makes a square, with Control winning when both are held.
 */
#include "card/CMoveAction.h"
#include "card/CResizeGhost.h"

#include <algorithm>
#include <cstdlib>

#include "card/CDisplayObject.h"
#include "card/CSiteAction.h"
#include "platform/framework/LCommander.h"
#include "platform/qd/QuickDraw.h"

namespace {

constexpr SInt16 kShift = 0x0200;
constexpr SInt16 kControl = 0x1000;
constexpr SInt32 kMinSize = 13;

// A rectangle with 32-bit edges while it is being worked out.
struct R32 {
    // The order differs from Rect, which runs top, left, bottom, right; From and To do the swap.
    SInt32 left, top, right, bottom;
    SInt32 width() const { return right - left; }
    SInt32 height() const { return bottom - top; }
};

R32 From(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
Rect To(const R32& r)
{
    // Edges beyond 16 bits are pinned to the range instead of wrapping round to the other side.
    auto c = [](SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32768, 32767)); };
    return Rect{c(r.top), c(r.left), c(r.bottom), c(r.right)};
}

SInt32 Round(SInt64 n, SInt64 d) { return CRatio(static_cast<SInt32>(n), static_cast<SInt32>(d)).ToInteger(); }
// v x ratio and v / ratio.
SInt32 Times(SInt32 v, const CRatio& k) { return Round(v * k.numerator(), k.denominator()); }
// With a width-to-height ratio, Times turns a height into a width and Over a width into a height:
// at 200 to 100, Times(50) is 100 and Over(100) is 50.
SInt32 Over(SInt32 v, const CRatio& k) { return Round(v * k.denominator(), k.numerator()); }

SInt32 Hold(SInt32 v, SInt32 lo, SInt32 hi) { return std::max(lo, std::min(v, hi)); }

// Sets the width from the height and keeps the horizontal centre. With Shift, a ratio of 2 to 1, a
// height of 60 and edges at 0 and 100, the width becomes 120 and the edges -10 and 110.
void ResizeHtoW(R32& r, SInt16 keys, const CRatio& ratio)
{
    if (!(keys & (kControl | kShift))) return;
    const SInt32 w = (keys & kShift) ? Times(r.height(), ratio) : r.height();
    r.left = (r.left + r.right) / 2 - w / 2;
    // Taken from the new left edge, so an odd width is not lost to the halving above.
    r.right = r.left + w;
}

void ResizeWtoH(R32& r, SInt16 keys, const CRatio& ratio)
{
    if (!(keys & (kControl | kShift))) return;
    const SInt32 h = (keys & kShift) ? Over(r.width(), ratio) : r.width();
    r.top = (r.top + r.bottom) / 2 - h / 2;
    r.bottom = r.top + h;
}

}  // namespace

// Gives m the direction of s, with 0 counting as positive: sameSign(-40, 25) is -25.
int sameSign(int s, int m) { return s < 0 ? -std::abs(m) : std::abs(m); }

Point Center(const Rect& r)
{
    return Point{static_cast<SInt16>((r.top + r.bottom) / 2), static_cast<SInt16>((r.left + r.right) / 2)};
}

void resizeHtoW(Rect& r, SInt16 inKeys, const CRatio& inRatio)
{
    R32 w = From(r);
    ResizeHtoW(w, inKeys, inRatio);
    r = To(w);
}

void resizeWtoH(Rect& r, SInt16 inKeys, const CRatio& inRatio)
{
    R32 w = From(r);
    ResizeWtoH(w, inKeys, inRatio);
    r = To(w);
}

// Keeps a pointer to the object, which must outlive the ghost. The candidate starts as the current
// frame, so the first drawInvert has a real outline.
CResizeGhost::CResizeGhost(CDisplayObject& inObject, Point inAnchor, UInt8 inPosition)
    : mAnchor(inAnchor), mObject(&inObject), mPosition(inPosition)
{
    inObject.CalcLocalFrameRect(mCandidate);
}

void CResizeGhost::drawInvert() { frameInvert(&mCandidate, 1); }

void CResizeGhost::move(SInt16 inKeys, Point inWhere)
{
    drawInvert();
    calcCandidateRect(inKeys, inWhere);
    drawInvert();
}

void CResizeGhost::fix(SInt16 inKeys, Point inWhere)
{
    // Created before the object changes, while saveProperty comes after the change; the order
    // matters to what the action can record.
    auto* action = new CMoveAction(*mObject);
    drawInvert();
    calcCandidateRect(inKeys, inWhere);
    mObject->PlaceInSuperImageAt(mCandidate.left, mCandidate.top, true);
    mObject->ResizeFrameTo(static_cast<SInt16>(mCandidate.right - mCandidate.left),
                           static_cast<SInt16>(mCandidate.bottom - mCandidate.top), true);
    action->saveProperty();
    if (LCommander* target = LCommander::GetTarget())
        target->PostAction(action);
    else
        delete action;
}

void CResizeGhost::calcCandidateRect(SInt16 inKeys, Point inWhere)
{
    // For an object of fixed aspect Shift works the other way round: it resizes in proportion
    // unless Shift is held.
    if (mObject->isFixedAspect()) inKeys = static_cast<SInt16>(inKeys ^ kShift);
    const SInt32 dh = inWhere.h - mAnchor.h;
    const SInt32 dv = inWhere.v - mAnchor.v;
    switch (mPosition) {
    case pos_Top:
    case pos_Bottom:
    case pos_Left:
    case pos_Right: calcEdge(inKeys, dh, dv); break;
    default: calcCorner(inKeys, dh, dv); break;
    }
}

// Moves the dragged edge first, lets the other dimension follow about its centre, then recomputes
// the whole rectangle from the frame if that dimension breaks the limit or gets too thin.
void CResizeGhost::calcEdge(SInt16 keys, SInt32 dh, SInt32 dv)
{
    Rect frame;
    mObject->CalcLocalFrameRect(frame);
    const R32 F = From(frame);
    const R32 L = From(mLimit);
    const bool limited = !EmptyRect(&mLimit);
    // Control's ratio of 1 to 1 gives a square through the Shift path too, and lets fromSpan serve
    // both keys.
    const CRatio ratio = (keys & kControl) ? CRatio(1, 1) : CRatio(F.width(), F.height());
    const bool vertical = mPosition == pos_Top || mPosition == pos_Bottom;

    // Step 2: the dragged edge, held in the limit and 13 pixels from the opposite edge.
    R32 r = F;
    switch (mPosition) {
    case pos_Top:
        r.top = F.top + dv;
        if (limited) r.top = Hold(r.top, L.top, L.bottom);
        // The minimum comes after the limit and so has the last word. With the bottom at 150, a
        // top dragged to 145 goes back to 137.
        if (r.bottom - r.top < kMinSize) r.top = r.bottom - kMinSize;
        break;
    case pos_Bottom:
        r.bottom = F.bottom + dv;
        if (limited) r.bottom = Hold(r.bottom, L.top, L.bottom);
        if (r.bottom - r.top < kMinSize) r.bottom = r.top + kMinSize;
        break;
    case pos_Left:
        r.left = F.left + dh;
        if (limited) r.left = Hold(r.left, L.left, L.right);
        if (r.right - r.left < kMinSize) r.left = r.right - kMinSize;
        break;
    default:
        r.right = F.right + dh;
        if (limited) r.right = Hold(r.right, L.left, L.right);
        if (r.right - r.left < kMinSize) r.right = r.left + kMinSize;
        break;
    }
    auto follow = [&](R32& x) {
        if (vertical)
            ResizeHtoW(x, keys, ratio);
        else
            ResizeWtoH(x, keys, ratio);
    };
    // The dragged dimension set from a span of the other one, measured from the fixed edge.
    auto fromSpan = [&](SInt32 span) {
        // Starts from the frame, not from r, so that the fixed edge and the centre are the
        // original ones.
        R32 x = F;
        const SInt32 d = vertical ? Over(span, ratio) : Times(span, ratio);
        switch (mPosition) {
        case pos_Top: x.top = x.bottom - d; break;
        case pos_Bottom: x.bottom = x.top + d; break;
        case pos_Left: x.left = x.right - d; break;
        default: x.right = x.left + d; break;
        }
        follow(x);
        return x;
    };
    follow(r);
    // Steps 4 and 5: the other dimension, grown about the centre, stays inside the limit.
    if (limited && (keys & (kShift | kControl))) {
        const SInt32 lowF = vertical ? F.left : F.top, highF = vertical ? F.right : F.bottom;
        const SInt32 lowL = vertical ? L.left : L.top, highL = vertical ? L.right : L.bottom;
        // The widest span about the centre that still touches the limit. With a frame from 20 to
        // 60 and a limit starting at 10, it is 80 - 20 = 60, giving 10 to 70.
        if ((vertical ? r.left : r.top) < lowL) r = fromSpan((lowF + highF) - 2 * lowL);
        // Checks the result of the line before, so the tighter side decides: with the limit ending
        // at 65, the span shrinks to 130 - 80 = 50, giving 15 to 65.
        if ((vertical ? r.right : r.bottom) > highL) r = fromSpan(2 * highL - (lowF + highF));
    }
    // Step 6: never thinner than 13 pixels while proportional.
    if (keys & kShift) {
        const SInt32 other = vertical ? r.width() : r.height();
        if (other <= kMinSize - 1) r = fromSpan(kMinSize);
    }
    mCandidate = To(r);
}

void CResizeGhost::calcCorner(SInt16 keys, SInt32 dh, SInt32 dv)
{
    Rect frame;
    mObject->CalcLocalFrameRect(frame);
    const R32 F = From(frame);
    const R32 L = From(mLimit);
    const bool limited = !EmptyRect(&mLimit);
    const bool left = mPosition == pos_TopLeft || mPosition == pos_BottomLeft;
    const bool top = mPosition == pos_TopLeft || mPosition == pos_TopRight;
    // The corner opposite the dragged one stays fixed at (qh, qv); (mh, mv) is the moving corner.
    const SInt32 qh = left ? F.right : F.left, qv = top ? F.bottom : F.top;
    SInt32 mh = (left ? F.left : F.right) + dh;
    SInt32 mv = (top ? F.top : F.bottom) + dv;

    // Step 1: on its own side of the fixed corner, 13 pixels from it.
    if (left) {
        if (qh - mh < kMinSize) mh = qh - kMinSize;
    } else if (mh - qh < kMinSize) {
        mh = qh + kMinSize;
    }
    if (top) {
        if (qv - mv < kMinSize) mv = qv - kMinSize;
    } else if (mv - qv < kMinSize) {
        mv = qv + kMinSize;
    }
    // Step 2: inside the limit.
    auto holdH = [&](SInt32 v) { return limited ? Hold(v, L.left, L.right) : v; };
    auto holdV = [&](SInt32 v) { return limited ? Hold(v, L.top, L.bottom) : v; };
    mh = holdH(mh);
    mv = holdV(mv);
    // Signed: negative when the moving corner lies left of or above the fixed one. sameSign keeps
    // that direction while the lengths change.
    SInt32 W = mh - qh, H = mv - qv;

    if (keys & kControl) {
        // The shorter side sets the square: W = -40 and H = 30 give W = -30. If the adjusted
        // corner then leaves the limit, it is pulled back and the other side is cut to match.
        if (std::abs(W) < std::abs(H)) {
            H = sameSign(H, W);
            mv = qv + H;
            if (holdV(mv) != mv) {
                mv = holdV(mv);
                W = sameSign(W, mv - qv);
                mh = qh + W;
            }
        } else {
            W = sameSign(W, H);
            mh = qh + W;
            if (holdH(mh) != mh) {
                mh = holdH(mh);
                H = sameSign(H, mh - qh);
                mv = qv + H;
            }
        }
    } else if (keys & kShift) {
        const CRatio ratio(F.width(), F.height());
        // The width that H calls for. The smaller of it and W governs, so the result fits in the
        // dragged box: for a 200 by 100 frame, W = 120 and H = 80 give wh = 160, so W stays and H
        // becomes 60.
        const SInt32 wh = Times(H, ratio);
        if (std::abs(W) <= std::abs(wh)) {
            H = sameSign(H, Over(W, ratio));
            const SInt32 want = qv + H;
            mv = holdV(want);
            if (mv != want) {
                W = sameSign(W, Times(mv - qv, ratio));
                mh = qh + W;
            } else if (std::abs(mv - qv) <= kMinSize - 1) {
                // The height came out under 13, so it is raised and the width recomputed from it:
                // for a 400 by 100 frame, W = 40 gives H = 10, which ends as 52 by 13.
                mv = qv + sameSign(mv - qv, kMinSize);
                W = sameSign(W, Times(kMinSize, ratio));
                mh = qh + W;
            }
        } else {
            W = sameSign(W, wh);
            const SInt32 want = qh + W;
            mh = holdH(want);
            if (mh != want) {
                H = sameSign(H, Over(mh - qh, ratio));
                mv = qv + H;
            } else if (std::abs(W) <= kMinSize - 1) {
                // The same with the width as the thin side: for a 100 by 400 frame, H = 40 gives W
                // = 10, which ends as 13 by 52.
                W = sameSign(W, kMinSize);
                mh = qh + W;
                H = sameSign(H, Over(kMinSize, ratio));
                mv = qv + H;
            }
        }
    }
    // Sorting the two corners gives a proper rectangle whichever corner was dragged.
    const R32 r{std::min(qh, mh), std::min(qv, mv), std::max(qh, mh), std::max(qv, mv)};
    mCandidate = To(r);
}
