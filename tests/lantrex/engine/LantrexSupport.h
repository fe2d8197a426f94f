#pragma once
// Dictionaries built from the fixture lists, and a record filled the way the application's
// postal-code lookup fills it.

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lantrex/engine/Lantrex.h"
#include "platform/core/Endian.h"
#include "tests/support/TestSupport.h"
#include "tools/lantrex-mkdict/MkDict.h"

namespace lantrex_test {

// A copy of a field of a byte-packed record (test macros take references, which such fields
// cannot give).
template <class T>
T V(T value)
{
    return value;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes the builder's main and corporate dictionary into `folder`; false when either fails.
inline bool WriteBuilt(mkdict::DictBuilder& b, const std::string& folder)
{
    std::string main, corp;
    if (!b.BuildMain(main) || !b.BuildCorporate(corp)) return false;
    WriteFile(folder + "/Lantrex.dic", main);
    WriteFile(folder + "/Zedrowin.dic", corp);
    return true;
}

// A container file: its header locates the main dictionary `inner` and the corporate one `corp`.
inline std::string Container(const std::string& inner, const std::string& corp)
{
    std::string c(256, '\0');
    std::memcpy(&c[0], "6.00", 4);
    std::memcpy(&c[4], "20261201", 8);
    endian::WriteLE32(&c[64], 256);
    endian::WriteLE32(&c[68], static_cast<UInt32>(inner.size()));
    endian::WriteLE32(&c[72], static_cast<UInt32>(256 + inner.size()));
    endian::WriteLE32(&c[76], static_cast<UInt32>(corp.size()));
    return c + inner + corp;
}

// The search block as the application's postal-code lookup fills it: mode 2, level selector 1,
// all options on, class mode 4, no list limit.
inline void ApplicationBlock(KestraSearch& b)
{
    b.mode = 2;
    b.requestKind = 1;
    b.levelSelector = 1;
    b.blockSize = 844;
    for (int i = 0; i < 5; ++i) b.options[i] = 1;
    b.options[6] = 4;
    b.options[7] = 1;
    b.listLimit = 0;
}

// Builds both dictionaries from the fixture lists into `folder`.
inline void BuildFixtureDictionaries(const std::string& folder, const char* area = "lantrex/area-sjis.csv",
                                     bool corporate = true, const char* telephone = nullptr,
                                     const char* romaji = nullptr)
{
    mkdict::DictBuilder b;
    b.SetDate(20261201);
    b.AddAreaList(ReadFile(testing_support::FixturePath(area)));
    if (telephone) b.AddTelephoneList(ReadFile(testing_support::FixturePath(telephone)));
    if (romaji) b.AddRomajiList(ReadFile(testing_support::FixturePath(romaji)));
    if (corporate) b.AddCorporateList(ReadFile(testing_support::FixturePath("lantrex/corporate.csv")));
    std::string main, corp;
    if (!b.BuildMain(main) || !b.BuildCorporate(corp)) throw std::runtime_error("fixture dictionaries do not build");
    WriteFile(folder + "/Lantrex.dic", main);
    WriteFile(folder + "/Zedrowin.dic", corp);
}

struct Line {
    std::string kanji, kana, zip, oldZip;
    UInt16 jiscode = 0;
    UInt8 bracket = 0;
    const PubHozin* corporate = nullptr;
};

// The application's record: main and corporate dictionary in one folder, API level 33, mode 2,
// level selector 1, all options on, class mode 4, no list limit.
class Lookup {
public:
    explicit Lookup(const std::string& folder, bool open = true)
    {
        std::memset(&rec, 0, sizeof rec);
        SetPath(rec.mainPathLength, rec.mainPath, folder + "/Lantrex.dic");
        SetPath(rec.corpPathLength, rec.corpPath, folder + "/Zedrowin.dic");
        rec.apiLevel = 33;
        ApplicationBlock(rec.search);
        if (open) openReturn = Lantrex_Open(&rec);
    }
    ~Lookup() { Lantrex_Close(&rec); }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    static void SetPath(UInt8& length, char* field, const std::string& path)
    {
        length = static_cast<UInt8>(std::min<size_t>(path.size(), 128));
        std::memcpy(field, path.data(), length);
    }

    // As the application searches: the first hyphen removed, kind 1 below six bytes, else 2.
    SInt32 Find(std::string code, UInt8 corporate = 2)
    {
        auto dash = code.find('-');
        if (dash != std::string::npos) code.erase(dash, 1);
        KestraSearch& b = rec.search;
        b.zipKind = code.size() < 6 ? 1 : 2;
        b.zipLength = static_cast<UInt8>(code.size());
        std::memset(b.zip, 0, sizeof b.zip);
        std::memcpy(b.zip, code.data(), std::min(code.size(), sizeof b.zip));
        b.options[5] = corporate;
        b.blockSize = 844;
        return Lantrex_Search(&rec);
    }

    UInt16 Result() const { return rec.search.result; }

    static Line LineOf(const PLantrex& rec, UInt32 ref)
    {
        Line l;
        auto* e = static_cast<const KestraListElement*>(Lantrex_Resolve(&rec, ref));
        if (!e) return l;
        // The application copies the 70-byte head and reaches the texts through it.
        KestraListElement head{};
        std::memcpy(&head, e, 70);
        auto text = [&](UInt32 r, UInt8 n) {
            auto* p = static_cast<const char*>(Lantrex_Resolve(&rec, r));
            return p ? std::string(p, n) : std::string("<null>");
        };
        l.kanji = text(head.kanjiText, head.kanjiLength);
        l.kana = text(head.kana, head.kanaLength);
        l.zip = std::string(head.zip, head.zipLength);
        l.oldZip = std::string(head.oldZip, head.oldZipLength);
        l.jiscode = head.jiscode;
        l.bracket = head.bracket;
        l.corporate = static_cast<const PubHozin*>(Lantrex_Resolve(&rec, head.corporate));
        return l;
    }

    std::vector<Line> Lines(bool corporateList = false) const
    {
        std::vector<Line> out;
        UInt32 listRef = corporateList ? rec.search.corpLines : rec.search.lines;
        UInt16 count = corporateList ? rec.search.corpLineCount : rec.search.lineCount;
        auto* list = static_cast<const UInt32*>(Lantrex_Resolve(&rec, listRef));
        for (UInt16 i = 0; list && i < count; ++i) out.push_back(LineOf(rec, list[i]));
        return out;
    }

    std::vector<std::string> Kanji() const
    {
        std::vector<std::string> out;
        for (auto& l : Lines()) out.push_back(l.kanji);
        return out;
    }

    PLantrex rec;
    SInt32 openReturn = 0;
};

}  // namespace lantrex_test
