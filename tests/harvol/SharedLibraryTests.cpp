// The built shared library and the dictionary the build puts into the application folder.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harvol/Harvol.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(HarvolSharedLibraryTest, OpensTheApplicationFolderDictionary)
{
    std::string folder = testing_support::BinaryDir() + "/dist";
    Harvol rec{};
    rec.apiLevel = 30;
    rec.pathLength = 0xFF;
    rec.path.ref = Harvol_Reference(&rec, folder.c_str());
    ASSERT_EQ(0, Harvol_Open(&rec));
    std::string address = testing_support::SJ("浦和市高砂1");
    rec.search.s30.addressMax = 200;
    rec.search.s30.address = Harvol_Reference(&rec, address.c_str());
    rec.search.s30.companyMax = 0;
    rec.search.s30.company = Harvol_Reference(&rec, "");
    EXPECT_EQ(0, Harvol_Search(&rec));
    EXPECT_EQ(0u, UInt32{rec.search.s30.exitCode});
    auto* city = static_cast<const char*>(
        Harvol_Resolve(&rec, rec.search.s30.first.texts[kHarvolCurrentCity].text));
    ASSERT_NE(nullptr, city);
    EXPECT_EQ(testing_support::SJ("さいたま市浦和区"), city);
    EXPECT_EQ(0, Harvol_Close(&rec));
    EXPECT_EQ(nullptr, Harvol_Resolve(&rec, rec.search.s30.results));
}

}  // namespace

#if defined(QM_WITH_LANTREX)
#include <dlfcn.h>

#include "lantrex/engine/Lantrex.h"

namespace {

// Both dictionary libraries carry a copy of the base library and reuse engine names; each
// must resolve to its own library.
TEST(HarvolSharedLibraryTest, LoadsBesideTheAddressDictionaryLibrary)
{
    Dl_info harvolInfo{}, lantrexInfo{};
    ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&Harvol_Open), &harvolInfo));
    ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&Lantrex_Open), &lantrexInfo));
    EXPECT_NE(std::string(harvolInfo.dli_fname), std::string(lantrexInfo.dli_fname));
    EXPECT_NE(std::string::npos, std::string(harvolInfo.dli_fname).find("libharvol.so"));
}

}  // namespace
#endif
