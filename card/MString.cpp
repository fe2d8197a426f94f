/*
 * Strings hold a pointer to a reference-counted body, so copying one only raises a count. Changes
 * go through changeSize, which gives the string a body of its own before bytes are written.
 * MStringList keeps offsets into its text, rebuilt by setText and loadFromStream; after an append
 * or setSize on a list, countLines must be called again.
 */
#include "card/MString.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "PowerPlantLibX/Utilities/JString.h"
#include "platform/framework/LStream.h"

MStringRef::MStringRef() : data(new char[1]{0}), capacity(1) {}

MStringRef::MStringRef(const char* s, UInt32 len)
{
    // A null pointer gives the empty string whatever len says.
    if (!s) len = 0;
    else if (len == kWhole) len = static_cast<UInt32>(std::strlen(s));
    data = new char[static_cast<std::size_t>(len) + 1];
    if (len) std::memcpy(data, s, len);
    data[len] = 0;
    capacity = len + 1;
    mLength = static_cast<SInt32>(len);
}

MStringRef::MStringRef(UInt32 size)
{
    if (size == 0) size = 1;
    data = new char[size];
    data[0] = 0;
    capacity = size;
}

MStringRef::~MStringRef() { delete[] data; }

// The body deletes itself with its last reference, so the pointer must not be used after giving up
// one's own share.
void MStringRef::decRef()
{
    if (--refCount == 0) delete this;
}

// May return a different body, and the old pointer is then no longer the caller's. Growing "Hello"
// from 6 bytes to 9 copies its NUL along, so the text is unchanged; shrinking it to 3 leaves "He"
// and a NUL.
MStringRef* MStringRef::changeSize(UInt32 newSize)
{
    if (newSize == 0) newSize = 1;  // always room for the NUL
    const UInt32 n = std::min(capacity, newSize);
    if (refCount > 1) {
        auto* fresh = new MStringRef(newSize);
        std::memcpy(fresh->data, data, n);
        fresh->data[newSize - 1] = 0;
        // Gives up this string's share, while the other holders keep the old body untouched.
        decRef();
        return fresh;
    }
    if (capacity < newSize) {
        char* grown = new char[newSize];
        std::memcpy(grown, data, n);
        delete[] data;
        data = grown;
    }
    // A shrink keeps the allocation and lowers just the recorded capacity.
    capacity = newSize;
    data[newSize - 1] = 0;
    // The cached counts may no longer fit the text, and -1 makes the next query count again.
    mCharCount = -1;
    mLength = -1;
    return this;
}

SInt32 MStringRef::length() const
{
    if (mLength < 0) mLength = static_cast<SInt32>(strnlen(data, capacity));
    return mLength;
}

SInt32 MStringRef::charCount() const
{
    if (mCharCount < 0) mCharCount = jstrlen(data);
    return mCharCount;
}

MString::MString() : mRef(new MStringRef) {}

MString::MString(const char* s, UInt32 len) : mRef(new MStringRef(s, len)) {}

// A Pascal string has no NUL at its end, so the length byte is passed along explicitly.
MString::MString(ConstStr255Param p)
    : mRef(new MStringRef(p ? reinterpret_cast<const char*>(p + 1) : "", p ? p[0] : 0))
{
}

MString::MString(const MString& other) : mRef(other.mRef) { mRef->incRef(); }

MString::~MString() { mRef->decRef(); }

MString& MString::assign(const MString& other)
{
    if (this != &other && mRef != other.mRef) {
        other.mRef->incRef();
        mRef->decRef();
        mRef = other.mRef;
    }
    return *this;
}

bool MString::isEqual(const MString& other) const
{
    if (mRef == other.mRef) return true;
    return std::strcmp(text(), other.text()) == 0;
}

void MString::appendBytes(const char* bytes, UInt32 count)
{
    // The bytes may lie in this very buffer, which the resize can free.
    const std::string added(bytes, count);
    const UInt32 old = static_cast<UInt32>(length());
    // One byte more than the text, for the NUL: adding "cde" to "ab" asks for 6. The cached length
    // is reset here too, so it is next counted with the new bytes in place.
    mRef = mRef->changeSize(old + count + 1);
    std::memcpy(mRef->data + old, added.data(), count);
    mRef->data[old + count] = 0;
}

MString& MString::append(ConstStr255Param p)
{
    if (p) appendBytes(reinterpret_cast<const char*>(p + 1), p[0]);
    return *this;
}

MString& MString::append(const char* s)
{
    if (s) appendBytes(s, static_cast<UInt32>(std::strlen(s)));
    return *this;
}

MString operator+(const MString& a, const MString& b)
{
    // r shares a's body until the append separates them, which leaves a unchanged.
    MString r(a);
    r.append(b);
    return r;
}

void MString::getPascalStr(Str255 out) const
{
    const SInt32 n = std::min<SInt32>(length(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text(), static_cast<std::size_t>(n));
}

// The single 0 entry makes count() answer 0, meaning no text has been indexed yet.
MStringList::MStringList() { mLines.Add(0); }

MStringList::MStringList(const MStringList& other) : MString()
{
    mLines.Add(0);
    setText(other);
}

MStringList& MStringList::operator=(const MStringList& other)
{
    if (this != &other) setText(other);
    return *this;
}

void MStringList::setText(const MString& text)
{
    assign(text);
    countLines();
}

// Empties the line index alone; the text stays.
void MStringList::clear()
{
    mLines.Flush();
    mLines.Add(0);
}

void MStringList::countLines()
{
    clear();
    const SInt32 n = length();
    const char* t = text();
    for (SInt32 i = 0; i < n; ++i) {
        if (t[i] == '\r') mLines.Add(i + 1);
    }
    // The closing entry gives the last line an end. "ab", CR, "c" is indexed as 0, 3, 4, two
    // lines, and an empty text as 0, 0, one empty line.
    mLines.Add(n);
}

void MStringList::getLine(MString& out, SInt32 i) const
{
    if (count() <= 1) {
        if (i == 0 || count() <= 0) out.assign(*this);
        else out.assign(MString());
        return;
    }
    if (i < 0 || i >= count()) {
        out.assign(MString());
        return;
    }
    const SInt32 start = mLines[i];
    const SInt32 next = mLines[i + 1];
    SInt32 len = next - start;
    if (len > 0 && text()[next - 1] == '\r') --len;
    out.assign(MString(text() + start, static_cast<UInt32>(len)));
}

void MString::saveToStream(LStream& s) const
{
    const SInt32 n = length() + 1;
    s << n;
    s.WriteBlock(text(), n);
}

void MString::loadFromStream(LStream& s)
{
    SInt32 n = 0;
    s >> n;
    if (n <= 0 || n > s.GetLength() - s.GetMarker()) ThrowAssert();
    // The new body is filled separately, so a failed read frees it and leaves the string with its
    // old text.
    MStringRef* fresh = new MStringRef(static_cast<UInt32>(n));
    try {
        s.ReadBlock(fresh->data, n);
    } catch (...) {
        fresh->decRef();
        throw;
    }
    fresh->data[n - 1] = 0;
    mRef->decRef();
    mRef = fresh;
}

void MStringList::loadFromStream(LStream& s)
{
    // If the load throws, the old text remains but count() is 0 until the lines are counted again.
    clear();
    MString::loadFromStream(s);
    countLines();
}
