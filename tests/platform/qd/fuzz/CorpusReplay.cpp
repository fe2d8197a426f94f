// Runs the fuzz entry over the seed pictures and their truncations, in the ordinary suite.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/qd/Pictures.h"
#include "tests/support/TestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(PictDecoderCorpus, SeedsAndTheirTruncationsDecodeSafely)
{
    const std::filesystem::path dir = testing_support::FixturePath("qd/pict-corpus");
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++seeds;
        for (size_t n = 0; n <= bytes.size(); n += 1 + bytes.size() / 97) LLVMFuzzerTestOneInput(bytes.data(), n);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        // The seeds themselves are sound pictures, but for inputs kept because they once were slow.
        if (entry.path().filename().string().rfind("damaged-", 0) == 0) continue;
        PicHandle pic = qd::PictureFromFileBytes(bytes.data(), bytes.size());
        ASSERT_NE(pic, nullptr) << entry.path();
        EXPECT_EQ(qd::CheckPicture(pic), noErr) << entry.path();
        KillPicture(pic);
    }
    EXPECT_GE(seeds, 4u);
}
