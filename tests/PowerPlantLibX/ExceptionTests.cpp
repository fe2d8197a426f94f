/*
 * Checks that an exception carries its length-prefixed message and that the owning pointer deletes
 * its object once through assignment, move and scope end, counted by a static counter reset first.
 */
#include <gtest/gtest.h>

#include "PowerPlantLibX/Headers/Exception.h"
#include "PowerPlantLibX/Headers/TPointer.h"

namespace {
struct Tracked {
    static inline int sDeleted = 0;
    ~Tracked() { ++sDeleted; }
};
}  // namespace

TEST(Exception, CarriesItsMessage)
{
    EXPECT_EQ(Exception().GetMessage()[0], 0);
    const unsigned char msg[] = "\x05" "hello";
    try {
        throw Exception(msg);
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.GetMessage() + 1), e.GetMessage()[0]), "hello");
    }
}

TEST(TPointer, DeletesWhatItHoldsExactlyOnce)
{
    Tracked::sDeleted = 0;
    {
        TPointer<Tracked> none;
        EXPECT_FALSE(none.assigned());
    }
    EXPECT_EQ(Tracked::sDeleted, 0);
    {
        TPointer<Tracked> p(new Tracked);
        EXPECT_TRUE(p.assigned());
        Tracked* second = new Tracked;
        EXPECT_EQ(p = second, second);
        EXPECT_EQ(Tracked::sDeleted, 1);
        // Assigning the held pointer again must not delete it, or p would be left dangling.
        p = second;  // the object already held stays
        EXPECT_EQ(Tracked::sDeleted, 1);
        TPointer<Tracked> moved(std::move(p));
        EXPECT_FALSE(p.assigned());
        EXPECT_EQ(static_cast<Tracked*>(moved), second);
    }
    // Only moved still owned second; p was emptied by the move and deletes nothing.
    EXPECT_EQ(Tracked::sDeleted, 2);
}
