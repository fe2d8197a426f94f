// Fuzzing harvol.dic: dictionaries of each accepted layout built from the mergers list, their
// bytes mutated, opened and searched the way the address book converts an address, every text
// of every result read back within the length the library gives.

#include "tests/harvol/HarvolTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "tests/support/FuzzMutator.h"

namespace {

using namespace harvol_test;
using testing_support::TempDir;

TEST(HarvolDicFuzz, MutatedDictionariesOpenAndSearchOrAreRefusedWithTheirCode)
{
    TempDir dir;
    std::vector<std::string> seeds;
    // Company names came with 3.00: the older layouts get the list without them.
    std::string towns;
    const std::string list = MergersList();
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find('\n', at), list.size());
        const std::string line = list.substr(at, end - at);
        size_t comma = 0;
        for (int k = 0; k < 6 && comma != std::string::npos; ++k) comma = line.find(',', comma + (k ? 1 : 0));
        if (comma != std::string::npos && comma + 1 < line.size() && line[comma + 1] == ',') towns += line + "\n";
        at = end + 1;
    }
    seeds.push_back(ReadFile(BuildDic(dir, list, "3.15")));
    for (const char* version : {"2.50", "1.05"}) seeds.push_back(ReadFile(BuildDic(dir, towns, version)));
    const std::string path = dir / "harvol.dic";
    int opened = 0;
    const int n = testing_support::RunFuzz(seeds, "harvol/fuzz", 2000, 20270110u, [&](const std::string& bytes) {
        std::remove(path.c_str());  // a file cut short where it stands waits for the disk
        WriteFile(path, bytes);
        Session s(path);
        const SInt32 r = s.Open();
        ASSERT_TRUE(r >= 0 && r <= 5) << r;
        if (r != 0) return;
        ++opened;
        for (const char* address : {"埼玉県浦和市高砂1", "清水市旭町2", "鳩ケ谷市本町2", "浦和市", "静岡県清水市"}) {
            s.Search(address, "清水港湾機器");
            const UInt32 exit = s.Exit();
            ASSERT_TRUE(exit == 0 || exit == 101 || exit == 102 || exit == 105) << exit;
            for (const HarvolOut30* out : s.Results()) {
                ASSERT_NE(out, nullptr);
                for (int k = 0; k < 9; ++k) s.Text(out->texts, k);
                s.Company(out);
            }
        }
    });
    testing_support::ExpectFuzzReach(opened, n);
}

}  // namespace
