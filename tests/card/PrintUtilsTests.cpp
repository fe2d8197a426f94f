// The layout resources' stream and the printer's postcard paper.

#include <gtest/gtest.h>

#include <string>

#include "card/PrintUtils.h"
#include "card/ResourceStream.h"
#include "platform/core/MacErrors.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LException.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

TEST(ResourceStream, NewResourcesGetFreeIDsAndWhatIsWrittenIsThereWhenReadAgain)
{
    testing_support::TempDir dir;
    FSSpec spec;
    const OSErr made = files::FSSpecFromPath(dir / "book", &spec);
    ASSERT_TRUE(made == noErr || made == fnfErr);  // not there yet
    FSpCreateResFile(&spec, 'QM05', 'QMAD', 0);
    ASSERT_EQ(ResError(), noErr);
    ResIDT id = 0;
    {
        ResourceStream s(spec, 'LYOT', 0, nullptr, true);
        id = s.GetID();
        EXPECT_GE(id, 128);
        s << static_cast<SInt32>(0x12345678) << static_cast<SInt16>(7);
    }
    {
        ResourceStream s(spec, 'LYOT', id, nullptr, false);
        EXPECT_EQ(s.GetLength(), 6);
        SInt32 a = 0;
        SInt16 b = 0;
        s >> a >> b;
        EXPECT_EQ(a, 0x12345678);
        EXPECT_EQ(b, 7);
        // Shortened in place.
        s.SetLength(4);
    }
    {
        ResourceStream s(spec, 'LYOT', id, nullptr, false);
        EXPECT_EQ(s.GetLength(), 4);
    }
    // A second new one takes another ID; one asked for by an ID that is not there is refused.
    {
        ResourceStream s(spec, 'LYOT', 0, nullptr, true);
        EXPECT_NE(s.GetID(), id);
    }
    try {
        ResourceStream s(spec, 'LYOT', 999, nullptr, false);
        ADD_FAILURE() << "opened";
    } catch (const LException& e) {
        EXPECT_EQ(e.GetErrorCode(), resNotFound);
    }
}

TEST(PrinterPaper, PostcardPaperInEitherOrientationIsReadAgainAfterItIsSet)
{
    SetPrinterPaper(kPostcardPaper, 0);
    Rect paper = GetPaperRect();
    EXPECT_NEAR(paper.right - paper.left, 283, 1);
    EXPECT_NEAR(paper.bottom - paper.top, 420, 1);
    SetPrinterPaper(kPostcardPaper, 1);
    paper = GetPaperRect();
    EXPECT_NEAR(paper.right - paper.left, 420, 1);
    EXPECT_NEAR(paper.bottom - paper.top, 283, 1);
    const Rect page = GetPageRect();
    EXPECT_LE(page.right - page.left, paper.right - paper.left);
    ClearPaperRect();
    ClearPageRect();

    Str255 out;
    const std::string longText(300, 'x');
    Format(out, longText);
    EXPECT_EQ(out[0], 254);
}
