/*
 * Parses view-resource bytes into a tree of plain records, with no class registered and no pane
 * built. The first test follows the nesting, data and user class of a sound resource. The second
 * feeds in structures that are each broken in one way and expects the same error code for them
 * all.
 */
#include <gtest/gtest.h>

#include "tests/platform/framework/ViewResourceBuilder.h"
#include "platform/framework/LException.h"
#include "platform/framework/ViewResourceFormat.h"

namespace {

TEST(ViewResourceFormat, NestedObjectsWithUserClass)
{
    ViewResourceBuilder r;
    r.Object('wind', FieldBytes().S32(7))
        .Begin()
        .Object('pane', {})
        .User('Cvw ')
        .Object('view', FieldBytes().S16(3))
        .Begin()
        .Object('pbut', {})
        .End()
        .End()
        .Stop();
    const auto objects = vres::ParseViewResource(r.bytes.data(), static_cast<UInt32>(r.bytes.size()));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].classID, ClassIDT('wind'));
    EXPECT_EQ(objects[0].dataLength, 4u);
    ASSERT_EQ(objects[0].subObjects.size(), 2u);
    const auto& view = objects[0].subObjects[1];
    EXPECT_EQ(view.classID, ClassIDT('view'));
    EXPECT_EQ(view.userClassID, ClassIDT('Cvw '));
    // S16(3) is stored as 00 03, so the value is in the second byte.
    EXPECT_EQ(view.data[1], 3);
    ASSERT_EQ(view.subObjects.size(), 1u);
    // A user class applies only to the object after it. The pane stands before the tag, so it
    // keeps 0, which means none.
    EXPECT_EQ(objects[0].subObjects[0].userClassID, 0u);
}

// Each case starts from a fresh header. The builder is a temporary, so its bytes must be copied
// out in the same expression.
ViewResourceBuilder Header() { return ViewResourceBuilder(); }

TEST(ViewResourceFormat, DamagedStructuresAreRejected)
{
    struct Case {
        const char* what;
        std::vector<UInt8> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"no stop", Header().Object('pane', {}).bytes});
    // The record claims 1000 bytes of data, but only the four bytes of the stop tag follow.
    cases.push_back({"data past the end", Header().U32(vres::tag_Object).U32('pane').U32(1000).Stop().bytes});
    cases.push_back({"begin without object", Header().Begin().End().Stop().bytes});
    cases.push_back({"unbalanced end", Header().Object('pane', {}).End().Stop().bytes});
    cases.push_back({"stop inside subs", Header().Object('view', {}).Begin().Stop().bytes});
    cases.push_back({"user class without object", Header().User('Cvw ').Stop().bytes});
    cases.push_back({"unknown tag", Header().U32('what').Stop().bytes});
    {
        ViewResourceBuilder deep;
        // One level more than allowed, with each Begin matched by an End, so depth is the only
        // thing wrong.
        for (int i = 0; i < vres::kMaxDepth + 1; ++i) deep.Object('view', {}).Begin();
        for (int i = 0; i < vres::kMaxDepth + 1; ++i) deep.End();
        cases.push_back({"too deep", deep.Stop().bytes});
    }
    auto wrongVersion = Header().Stop().bytes;
    // The magic fills bytes 0 to 3 and the version bytes 4 and 5, so this changes the version's
    // low byte and leaves the rest sound.
    wrongVersion[5] = 9;
    cases.push_back({"wrong version", wrongVersion});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            vres::ParseViewResource(c.bytes.data(), static_cast<UInt32>(c.bytes.size()));
            ADD_FAILURE() << "accepted";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_BadViewData);
        }
    }
}

}  // namespace
