// Print sessions and the printer resolution raised for a card and put back afterwards.

#include <gtest/gtest.h>

#include "PowerPlantLibX/Utilities/CPrintSession.h"
#include "platform/framework/LException.h"
#include "platform/print/Printing.h"

using namespace pm;

namespace {

struct Printer {
    explicit Printer(PrinterDescription d)
    {
        SetUseCups(false);
        AddPrinter(d);
        id = d.id;
    }
    ~Printer()
    {
        RemoveAddedPrinters();
        SetUseCups(true);
    }
    std::string id;
};

SInt16 MaxSquare(LPrintSpec& spec, const std::string& id, SInt16 limit)
{
    StPrintSession session(spec);
    PMSessionSetCurrentPrinter(spec.GetPrintSession(), id);
    return CPrinting::GetMaxSquareResolution(spec, limit);
}

}  // namespace

TEST(Printing, TheHighestSquareResolutionUpToTheLimitIsChosenAndPutBackAfterwards)
{
    PrinterDescription listed;
    listed.id = "listed";
    listed.resolutions = {{150, 150}, {300, 300}, {720, 360}, {600, 600}, {1440, 1440}};
    PrinterDescription ranged;
    ranged.id = "ranged";
    ranged.hasRange = true;
    ranged.minRange = {72, 72};
    ranged.maxRange = {1200, 2400};
    PrinterDescription squared;
    squared.id = "squared";
    squared.hasMaxSquare = true;
    squared.maxSquare = {360, 360};
    Printer a(listed), b(ranged), c(squared);

    LPrintSpec spec;
    EXPECT_EQ(MaxSquare(spec, "listed", 1440), 1440);
    EXPECT_EQ(MaxSquare(spec, "listed", 1000), 600);
    EXPECT_EQ(MaxSquare(spec, "ranged", 1000), 1000);  // inside the range
    EXPECT_EQ(MaxSquare(spec, "ranged", 2000), 1200);  // the smaller maximum
    EXPECT_EQ(MaxSquare(spec, "squared", 1440), 360);

    StPrintSession session(spec);
    PMSessionSetCurrentPrinter(spec.GetPrintSession(), "listed");
    PMResolution before;
    CPrinting::GetResolution(spec, before);
    {
        CPrintResolutionSaver saver(spec);
        EXPECT_EQ(CPrinting::SetMaxSquareResolution(spec, 1000), 600);
        PMResolution now;
        CPrinting::GetResolution(spec, now);
        EXPECT_EQ(now.hRes, 600);
    }
    PMResolution after;
    CPrinting::GetResolution(spec, after);
    EXPECT_EQ(after.hRes, before.hRes);
    EXPECT_EQ(after.vRes, before.vRes);
}

// Raising the resolution in the session a print runs in fits the page format to the printer
// once, after the change, with what fitting it at every step gave: the printer's margins and the
// square resolution. A session it opens itself fits the format as it opens, and once after.
TEST(Printing, TheHighestSquareResolutionIsSetWithOneFittingOfThePageFormat)
{
    PrinterDescription margined;
    margined.id = "margined";
    margined.resolutions = {{300, 300}, {600, 600}};
    margined.marginTop = margined.marginLeft = margined.marginBottom = margined.marginRight = 18;
    Printer p(margined);

    LPrintSpec spec;
    {
        StPrintSession session(spec);
        ASSERT_EQ(PMSessionSetCurrentPrinter(spec.GetPrintSession(), "margined"), noErr);
        spec.GetPageFormat();  // made (and fitted) on first use
        const UInt32 before = PageFormatValidations();
        EXPECT_EQ(CPrinting::SetMaxSquareResolution(spec, 1440), 600);
        EXPECT_EQ(PageFormatValidations() - before, 1u);
        PMRect paper, page;
        ASSERT_EQ(PMGetUnadjustedPaperRect(spec.GetPageFormat(), &paper), noErr);
        ASSERT_EQ(PMGetUnadjustedPageRect(spec.GetPageFormat(), &page), noErr);
        EXPECT_DOUBLE_EQ(page.top - paper.top, 18);
        EXPECT_DOUBLE_EQ(paper.right - page.right, 18);
        PMResolution now;
        ASSERT_EQ(PMGetResolution(spec.GetPageFormat(), &now), noErr);
        EXPECT_EQ(now.hRes, 600);
        EXPECT_EQ(now.vRes, 600);
    }
    const UInt32 before = PageFormatValidations();
    EXPECT_GT(CPrinting::SetMaxSquareResolution(spec, 1440), 0);
    EXPECT_EQ(PageFormatValidations() - before, 2u);
}
