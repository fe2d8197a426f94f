#pragma once
// A NUL-terminated Shift-JIS byte string whose buffer is shared between copies and copied only
// when one of them changes; MStringList adds an index of its lines (separated by CR).

#include <cstdint>

#include "PowerPlantLibX/Array/CTArray.h"
#include "platform/core/MacTypes.h"

// The shared body.
class LStream;

class MStringRef {
public:
    static constexpr UInt32 kWhole = 0xFFFFFFFF;

    MStringRef();
    MStringRef(const char* s, UInt32 len);  // len kWhole: up to the NUL
    explicit MStringRef(UInt32 size);       // a buffer of size bytes holding the empty string
    ~MStringRef();

    MStringRef(const MStringRef&) = delete;
    MStringRef& operator=(const MStringRef&) = delete;

    void incRef() { ++refCount; }
    void decRef();
    // A body of newSize bytes holding what fits of this one; separates a shared body first.
    // The caller stores the result in place of its own pointer.
    MStringRef* changeSize(UInt32 newSize);

    SInt32 length() const;
    SInt32 charCount() const;

    char* data = nullptr;
    UInt32 capacity = 0;
    SInt32 refCount = 1;

private:
    mutable SInt32 mCharCount = -1;
    mutable SInt32 mLength = -1;
};

class MString {
public:
    MString();
    MString(const char* s, UInt32 len = MStringRef::kWhole);
    explicit MString(ConstStr255Param p);
    MString(const MString& other);
    MString& operator=(const MString& other) { return assign(other); }
    virtual ~MString();

    const char* text() const { return mRef->data; }
    SInt32 length() const { return mRef->length(); }
    SInt32 charCount() const { return mRef->charCount(); }
    // Resizes the buffer to size bytes (the last one a NUL).
    void setSize(UInt32 size) { mRef = mRef->changeSize(size); }

    MString& assign(const MString& other);
    bool isEqual(const MString& other) const;
    bool sharesBodyWith(const MString& other) const { return mRef == other.mRef; }

    MString& append(ConstStr255Param p);
    MString& append(const char* s);
    MString& append(const MString& other) { return append(other.text()); }
    friend MString operator+(const MString& a, const MString& b);

    // The first min(length, 255) bytes.
    void getPascalStr(Str255 out) const;

    // Big-endian 32-bit count (length + 1), then the bytes and the NUL.
    virtual void saveToStream(LStream& s) const;
    // A count of 0 or one beyond the rest of the stream is refused ('asrt') before anything is
    // read; a block whose last byte is not NUL is ended with one.
    virtual void loadFromStream(LStream& s);

protected:
    void appendBytes(const char* bytes, UInt32 count);

    MStringRef* mRef;
};

class MStringList : public MString {
public:
    MStringList();
    MStringList(const MStringList& other);
    MStringList& operator=(const MStringList& other);

    // Number of lines: the CRs plus one (0 before any text is set).
    SInt32 count() const { return static_cast<SInt32>(mLines.GetCount()) - 1; }
    void setText(const MString& text);
    void countLines();
    // Line i without its CR; with a single line, out shares the whole text. An index outside
    // the lines gives the empty string.
    void getLine(MString& out, SInt32 i) const;
    void clear();

    void saveToStream(LStream& s) const override { MString::saveToStream(s); }
    void loadFromStream(LStream& s) override;

private:
    // 0, the offset after each CR, then the text's length.
    CTArray<SInt32> mLines;
};
