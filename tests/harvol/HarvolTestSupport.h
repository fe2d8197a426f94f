/*
 * Turns a UTF-8 list into a dictionary file on disk and drives the Harvol_ functions on it the way
 * a caller would. BuildDic parses the version and the list, builds the bytes and writes them; a
 * Session then takes the path, and Open, Search and the reading methods are used in that order.
 * The library works with Shift-JIS and with references in place of pointers, so Session converts
 * the input, keeps it alive and resolves and converts the output. Results are good only until the
 * next search, compaction or close.
 */
#pragma once
// Dictionaries built from small UTF-8 lists, and a caller's Harvol record around them.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "harvol/Harvol.h"
#include "platform/text/CP932.h"
#include "tests/support/TestSupport.h"
#include "tools/harvol-mkdict/HarvolDicWriter.h"

namespace harvol_test {

using testing_support::SJ;

// A file that cannot be opened gives an empty string and no error.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is closed on return, so the bytes are written before a test opens the file.
inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Builds "harvol.dic" in the folder from a UTF-8 list; returns the file's path.
inline std::string BuildDic(const std::string& folder, std::string_view list, std::string_view version = "3.15")
{
    // The version must be parsed first because the options decide the layout that BuildDictionary
    // writes. The checks are EXPECT, since ASSERT cannot be used in a function that returns a
    // value; after a failure the path is still returned.
    harvol_mkdict::Options options;
    std::vector<harvol_mkdict::Entry> entries;
    std::string bytes, error;
    EXPECT_TRUE(harvol_mkdict::ParseVersion(version, options, error)) << error;
    EXPECT_TRUE(harvol_mkdict::ParseList(list, entries, error)) << error;
    EXPECT_TRUE(harvol_mkdict::BuildDictionary(entries, options, bytes, error)) << error;
    EXPECT_TRUE(harvol_mkdict::WriteDictionary(folder, bytes, error)) << error;
    return folder + "/harvol.dic";
}
inline std::string BuildDic(const testing_support::TempDir& dir, std::string_view list, std::string_view version = "3.15")
{
    return BuildDic(dir.path(), list, version);
}

inline std::string MergersList() { return ReadFile(testing_support::FixturePath("harvol/mergers.csv")); }

// A caller's record. Below API level 30 only the 70-byte search record is allocated, so that
// the sanitizer catches any write past it.
class Session {
public:
    // The search record ends the Harvol record, so replacing its 83 bytes by 70 makes the storage
    // 13 bytes shorter. Below level 30 the s30 fields must therefore not be touched, which is why
    // the methods below choose by level. The vector starts out zeroed.
    explicit Session(const std::string& path, UInt16 apiLevel = 30)
        : mStorage(apiLevel >= 30 ? sizeof(Harvol) : sizeof(Harvol) - 83 + 70), mPath(path)
    {
        rec = reinterpret_cast<Harvol*>(mStorage.data());
        rec->apiLevel = apiLevel;
        // A path of exactly 128 bytes fills the inline text without a terminator; the length field
        // marks its end.
        if (path.size() <= 128) {
            rec->pathLength = static_cast<UInt8>(path.size());
            std::memcpy(rec->path.text, path.data(), path.size());
        } else {
            rec->pathLength = 0xFF;
            // The reference is taken from the member and not from the parameter, which may be a
            // temporary that is gone before Open is called.
            rec->path.ref = Harvol_Reference(rec, mPath.c_str());
        }
    }
    // Also runs after a failed open or after a test has closed the record itself.
    ~Session() { Harvol_Close(rec); }
    // A copy's rec would still point into the first session's storage, and both would close it.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    SInt32 Open() { return Harvol_Open(rec); }

    // Searches a UTF-8 address (and company name from API level 30; nullptr for none).
    SInt32 Search(std::string_view address, const char* company = "", UInt8 addressMax = 200)
    {
        // Kept in members because the record goes on referring to their characters after this call
        // returns.
        mAddress = SJ(address);
        mCompany = company ? SJ(company) : std::string();
        UInt32 a = Harvol_Reference(rec, mAddress.c_str());
        if (rec->apiLevel >= 30) {
            rec->search.s30.addressMax = addressMax;
            rec->search.s30.address = a;
            rec->search.s30.companyMax = 200;
            rec->search.s30.company = company ? Harvol_Reference(rec, mCompany.c_str()) : 0;
        } else {
            rec->search.s20.addressMax = addressMax;
            rec->search.s20.address = a;
        }
        return Harvol_Search(rec);
    }

    UInt32 Exit() const { return rec->apiLevel >= 30 ? rec->search.s30.exitCode : rec->search.s20.exitCode; }
    UInt32 Count() const { return rec->apiLevel >= 30 ? rec->search.s30.count : rec->search.s20.count; }

    std::vector<const HarvolOut30*> Results() const
    {
        std::vector<const HarvolOut30*> out;
        UInt32 ref = rec->apiLevel >= 30 ? rec->search.s30.results : rec->search.s20.results;
        auto* refs = static_cast<const UInt32*>(Harvol_Resolve(rec, ref));
        // Two steps: the array holds references, and each one is resolved in turn. An array that
        // no longer resolves gives an empty list.
        for (UInt32 i = 0; refs && i < Count(); ++i) out.push_back(static_cast<const HarvolOut30*>(Harvol_Resolve(rec, refs[i])));
        return out;
    }

    const HarvolText* First() const
    {
        // At level 30 the first result is a struct that contains the texts; below that it is the
        // text array itself.
        return rec->apiLevel >= 30 ? rec->search.s30.first.texts : rec->search.s20.first;
    }

    // Text k of a result, as UTF-8; checks that the length field matches the text.
    std::string Text(const HarvolText* texts, int k) const
    {
        auto* p = static_cast<const char*>(Harvol_Resolve(rec, texts[k].text));
        if (!p) return "<null>";
        // Compared before the conversion, as the length counts Shift-JIS bytes: 浦和市 has 6, but 9
        // in UTF-8.
        EXPECT_EQ(texts[k].length, std::strlen(p)) << "text " << k;
        return cp932::ToUTF8(p);
    }
    std::string Company(const HarvolOut30* out) const
    {
        auto* p = static_cast<const char*>(Harvol_Resolve(rec, out->company));
        return p ? cp932::ToUTF8(p) : "<null>";
    }

    Harvol* rec;

private:
    std::vector<UInt8> mStorage;
    std::string mPath, mAddress, mCompany;
};

}  // namespace harvol_test
