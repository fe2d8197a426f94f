/*
 * Plays scripted clicks and keys to the scanner dialog and checks the index it answers, -1
 * standing for no choice.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/scan/SourceChooser.h"
#include "tests/platform/toolbox/Harness.h"

namespace {

// Both names are stored as Pascal strings, a length byte and then the letters: "Film" is 4 and
// four characters.
TW_IDENTITY Named(const char* product, const char* maker)
{
    TW_IDENTITY id;
    id.ProductName[0] = static_cast<unsigned char>(std::strlen(product));
    std::memcpy(id.ProductName + 1, product, id.ProductName[0]);
    id.Manufacturer[0] = static_cast<unsigned char>(std::strlen(maker));
    std::memcpy(id.Manufacturer + 1, maker, id.Manufacturer[0]);
    return id;
}

class SourceChooser : public toolbox_test::HeadlessTest {};

TEST_F(SourceChooser, ChoosesKeepsTheDefaultOrCancels)
{
    const std::vector<TW_IDENTITY> sources = {Named("Flatbed", "Maker A"), Named("Film", "Maker B")};
    // The dialog is centred: the second source's button lies at (192, 183) on the 640 x 480 screen.
    Script("click 192 183\nwait 2\nkey return\n");
    // The default is 0, so 1 can only come from the click.
    EXPECT_EQ(twain::RunSourceChooser(sources, 0), 1);
    Script("key return\n");
    EXPECT_EQ(twain::RunSourceChooser(sources, 1), 1);
    Script("key escape\n");
    EXPECT_EQ(twain::RunSourceChooser(sources, 0), -1);
    // No script is needed: an empty list answers -1.
    EXPECT_EQ(twain::RunSourceChooser({}, 0), -1);
}

}  // namespace
