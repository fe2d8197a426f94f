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
