/*
 * Parses view resource bytes into a tree of records in one forward pass: the header is checked,
 * then ReadList reads tagged entries and calls itself for each nested list. The records point into
 * the input instead of copying it, so the bytes must outlive them. Malformed input ends in Fail,
 * and the caller gets an exception, not a partial tree.
 */
#include "platform/framework/ViewResourceFormat.h"

#include "platform/core/Endian.h"
#include "platform/framework/LException.h"

namespace vres {

namespace {

class Parser {
public:
    Parser(const UInt8* bytes, UInt32 length) : mBytes(bytes), mLength(length) {}

    std::vector<ObjectRecord> Parse()
    {
        if (ReadU32() != kMagic || ReadU16() != kVersion) Fail();
        std::vector<ObjectRecord> objects;
        // Bytes after the outermost stop tag are not looked at.
        if (ReadList(objects, 0) != tag_Stop) Fail();
        return objects;
    }

private:
    // Reads records until the list ends; answers the tag that ended it.
    UInt32 ReadList(std::vector<ObjectRecord>& outObjects, int depth)
    {
        // Holds a user class ID for the next object of this list; 0 means none is waiting.
        ClassIDT pendingUser = 0;
        for (;;) {
            const UInt32 tag = ReadU32();
            switch (tag) {
            case tag_Object: {
                ObjectRecord rec;
                rec.classID = ReadU32();
                rec.dataLength = ReadU32();
                // mPos never exceeds mLength, so the subtraction cannot wrap, while mPos +
                // dataLength could. At position 40 of 100, a length of 60 passes and 61 fails.
                if (rec.dataLength > mLength - mPos) Fail();
                rec.data = mBytes + mPos;
                mPos += rec.dataLength;
                rec.userClassID = pendingUser;
                pendingUser = 0;
                outObjects.push_back(std::move(rec));
                break;
            }
            case tag_UserClass:
                pendingUser = ReadU32();
                break;
            case tag_BeginSubs:
                // Sub-objects belong to the last object read, so there must be one. The depth
                // limit bounds the recursion.
                if (outObjects.empty() || pendingUser != 0 || depth + 1 >= kMaxDepth) Fail();
                if (ReadList(outObjects.back().subObjects, depth + 1) != tag_EndSubs) Fail();
                break;
            case tag_EndSubs:
            case tag_Stop:
                if (pendingUser != 0) Fail();
                // Nested lists must end with tag_EndSubs and the outermost with tag_Stop; a stop
                // tag at depth 2 compares false with true and fails.
                if ((tag == tag_EndSubs) != (depth > 0)) Fail();
                return tag;
            default:
                Fail();
            }
        }
    }

    UInt32 ReadU32()
    {
        // Checked before reading, so no byte beyond the end is touched.
        if (mLength - mPos < 4) Fail();
        const UInt32 v = endian::ReadBE32(mBytes + mPos);
        mPos += 4;
        return v;
    }
    UInt16 ReadU16()
    {
        if (mLength - mPos < 2) Fail();
        const UInt16 v = endian::ReadBE16(mBytes + mPos);
        mPos += 2;
        return v;
    }
    [[noreturn]] static void Fail() { Throw_(err_BadViewData); }

    const UInt8* mBytes;
    UInt32 mLength;
    UInt32 mPos = 0;
};

}  // namespace

std::vector<ObjectRecord> ParseViewResource(const UInt8* inBytes, UInt32 inLength)
{
    if (inBytes == nullptr) Throw_(err_BadViewData);
    return Parser(inBytes, inLength).Parse();
}

}  // namespace vres
