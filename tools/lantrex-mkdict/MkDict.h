#pragma once
// Builds the main dictionary "Lantrex.dic" and the corporate dictionary "Zedrowin.dic" from the
// public postal-code lists: the area list (15 columns) and the list of corporate codes (13
// columns), each as Shift-JIS or UTF-8 text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacTypes.h"

namespace mkdict {

struct Report {
    std::vector<std::string> messages;  // bad rows ("line N: ...") and notes about dropped data
    UInt32 areaRows = 0;                // rows read from the area list (after joining)
    UInt32 corporateRows = 0;
    UInt32 telephoneRows = 0;
    UInt32 romajiRows = 0;
    UInt32 towns = 0;
    UInt32 municipalities = 0;
    UInt32 zipCodes = 0;
    UInt32 companies = 0;
};

class DictBuilder {
public:
    DictBuilder();
    ~DictBuilder();
    DictBuilder(const DictBuilder&) = delete;
    DictBuilder& operator=(const DictBuilder&) = delete;

    // Adds the rows of an area list / a corporate list (the whole file's bytes).
    void AddAreaList(std::string_view bytes);
    void AddCorporateList(std::string_view bytes);
    // Adds a telephone list: one "prefix,jiscode" a line, the exchange prefix's digits with or
    // without the leading 0 (1 to 5 digits after it) and the 5-digit code of the municipality
    // its numbers belong to; '#' starts a comment. Every town of the municipality is listed
    // under the prefix.
    void AddTelephoneList(std::string_view bytes);
    // Adds the romaji edition of the area list (7 columns: postal code, prefecture, municipality
    // and town in kanji, the same three in romaji). Its names are matched to the area list's by
    // prefecture, municipality, postal code and town, and stored in lower case without spaces.
    void AddRomajiList(std::string_view bytes);

    // The finished files; false (with a message in the report) when the data does not fit the
    // format.
    bool BuildMain(std::string& out);
    bool BuildCorporate(std::string& out);

    // The date stamp written into the headers (YYYYMMDD); today by default.
    void SetDate(SInt32 yyyymmdd) { mDate = yyyymmdd; }
    // For tests of the engine's readers: the companies of one town share one group and each has
    // an entry of its own, instead of one group a company.
    void SetCorporateGroupsByTown(bool on) { mGroupsByTown = on; }

    Report& report() { return mReport; }

private:
    struct Impl;
    Impl* mImpl;
    SInt32 mDate;
    bool mGroupsByTown = false;
    Report mReport;
};

// Reads the list files and writes both dictionaries into the folder; the command-line tool's
// body. Returns 0 on success; warnings and errors go to `log`, the closing counts to `summary`
// (to `log` without one). A list that yields no row at all fails the run, and nothing is written.
int Run(const std::string& areaPath, const std::string& corporatePath, const std::string& outFolder,
        std::string& log, const std::string& telephonePath = std::string(),
        const std::string& romajiPath = std::string(), std::string* summary = nullptr);

}  // namespace mkdict
