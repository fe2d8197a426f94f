/*
 * Appends big-endian values to a byte vector, with the six-byte header written on construction.
 * The calls return the object itself, so a chain reads in the order of the bytes. FieldBytes makes
 * the data of one object and converts to the vector that Object copies behind its tag, class and
 * length. Nesting and lengths are not checked, so tests can also lay out damaged resources.
 */
#pragma once
// Builds view-resource bytes in tests, the way the resource compiler lays them out.

#include <string>
#include <vector>

#include "platform/core/Endian.h"
#include "platform/framework/ViewResourceFormat.h"

class ViewResourceBuilder {
public:
    ViewResourceBuilder()
    {
        bytes.reserve(256);
        U32(vres::kMagic);
        U16(vres::kVersion);
    }
    ViewResourceBuilder& Object(ClassIDT classID, const std::vector<UInt8>& data)
    {
        U32(vres::tag_Object);
        U32(classID);
        U32(static_cast<UInt32>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    // Goes right before the Object it applies to.
    ViewResourceBuilder& User(ClassIDT classID)
    {
        U32(vres::tag_UserClass);
        U32(classID);
        return *this;
    }
    ViewResourceBuilder& Begin() { return U32(vres::tag_BeginSubs); }
    ViewResourceBuilder& End() { return U32(vres::tag_EndSubs); }
    ViewResourceBuilder& Stop() { return U32(vres::tag_Stop); }

    // Public so that a test can write a false length or an unknown tag by hand.
    ViewResourceBuilder& U32(UInt32 v)
    {
        UInt8 b[4];
        endian::WriteBE32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    ViewResourceBuilder& U16(UInt16 v)
    {
        UInt8 b[2];
        endian::WriteBE16(b, v);
        bytes.insert(bytes.end(), b, b + 2);
        return *this;
    }

    std::vector<UInt8> bytes;
};

// Field-by-field data of one object, big-endian.
struct FieldBytes {
    std::vector<UInt8> b;
    FieldBytes& S32(SInt32 v)
    {
        UInt8 t[4];
        endian::WriteBE32(t, static_cast<UInt32>(v));
        b.insert(b.end(), t, t + 4);
        return *this;
    }
    FieldBytes& S16(SInt16 v)
    {
        UInt8 t[2];
        endian::WriteBE16(t, static_cast<UInt16>(v));
        b.insert(b.end(), t, t + 2);
        return *this;
    }
    FieldBytes& U8(UInt8 v)
    {
        b.push_back(v);
        return *this;
    }
    // The length is a single byte, so the text may have at most 255 bytes; S32(-1), by comparison,
    // takes four bytes of FF.
    FieldBytes& PStr(const std::string& s)
    {
        b.push_back(static_cast<UInt8>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    operator const std::vector<UInt8>&() const { return b; }
};
