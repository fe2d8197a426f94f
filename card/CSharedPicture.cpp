/*
 * Owns its picture until it is destroyed, and writes it to streams as a handle block.
 */
#include "card/CSharedPicture.h"

#include "platform/framework/LStream.h"
#include "platform/qd/QuickDraw.h"

CSharedPicture::~CSharedPicture()
{
    if (mPict) KillPicture(mPict);
}

LStream& operator<<(LStream& s, const CSharedPicture& p)
{
    s.WriteHandle(reinterpret_cast<Handle>(p.GetPict()));
    return s;
}
