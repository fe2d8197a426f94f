#pragma once
// Builds the conversion dictionary "harvol.dic" from a UTF-8 list of former and current names.
// The list: one entry a line, comma-separated, fields optionally in double quotes ("" inside
// for a quote); empty lines and lines starting with '#' are skipped. Fields:
//   prefecture, former municipality, current municipality, town, current town (empty when the
//   town kept its name), entry kind (1 town, 2 company with its own postal code), company name,
//   7-digit postal code (a hyphen is allowed), and optionally flags: "wide" (the entry covers
//   the whole municipality) or "number" (municipality-wide, for addresses that go on with a lot
//   number). An entry without a town is municipality-wide.
// Entries of one prefecture, former and current municipality form one town block, in list
// order; the list order is also the order key of the results.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace harvol_mkdict {

struct Entry {
    std::string prefecture;   // Shift-JIS from here on
    std::string former;
    std::string current;
    std::string town;
    std::string currentTown;
    std::uint8_t kind = 1;
    std::string company;
    std::uint32_t postalCode = 0;
    std::uint8_t flags = 0;   // file flags: 0x10 municipality-wide, 0x40 number follows
    int line = 0;
};

struct Options {
    int major = 3;            // 1.00 to 3.19: the single-part versions the reader accepts
    int minor = 15;
    std::string stamp = "20260401";
};

// Parses the UTF-8 list; false with a message naming the line on any error.
bool ParseList(std::string_view utf8, std::vector<Entry>& entries, std::string& error);
// Parses "M.NN"; false when it is no version the reader accepts.
bool ParseVersion(std::string_view text, Options& options, std::string& error);
// Parses a date stamp YYYYMMDD; false when it is no calendar date.
bool ParseStamp(std::string_view text, Options& options, std::string& error);
// The dictionary file's bytes (at least one entry); false with a message when an entry does not fit the format.
bool BuildDictionary(const std::vector<Entry>& entries, const Options& options, std::string& bytes,
                     std::string& error);
// Writes "harvol.dic" into the folder through a temporary file renamed over the old one.
bool WriteDictionary(const std::string& folder, const std::string& bytes, std::string& error);

}  // namespace harvol_mkdict
