#pragma once
// One picture shared by its holders; the last one to let go kills it.

#include "platform/framework/LSharable.h"
#include "platform/qd/Pictures.h"

class LStream;

class CSharedPicture : public LSharable {
public:
    explicit CSharedPicture(PicHandle inPict) : mPict(inPict) {}
    ~CSharedPicture() override;
    CSharedPicture(const CSharedPicture&) = delete;
    CSharedPicture& operator=(const CSharedPicture&) = delete;

    PicHandle GetPict() const { return mPict; }

private:
    PicHandle mPict;
};

// A length-prefixed block: SInt32 size and the picture's bytes; -1 alone for no picture.
LStream& operator<<(LStream& s, const CSharedPicture& p);
