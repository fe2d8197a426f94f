// The class IDs the view resources use: each builds the program's class, and the framework's
// offscreen view ID builds the program's offscreen view.

#include <gtest/gtest.h>

#include "app/RegisterClasses.h"
#include "platform/framework/LHandleStream.h"
#include "platform/framework/LView.h"
#include "platform/framework/UFrameworkClasses.h"
#include "platform/framework/URegistrar.h"
#include "widgets/COffscreenView.h"

namespace {

// Registers three sets of classes, checks that ten class IDs are known, then builds an 'offv'
// object from hand-written stream data. A cast to COffscreenView proves that the program's class,
// not the framework's, answers for that ID. The program's own classes are registered last.
TEST(RegistrationTest, TheProgramsClassesAreRegisteredAndReplaceTheFrameworksOffscreenView)
{
    RegisterFrameworkClasses();
    RegisterAppearanceClasses();
    RegisterAllCustomClasses();
    for (ClassIDT id : {ClassIDT('CApV'), ClassIDT('Butn'), ClassIDT('CBtn'), ClassIDT('TBut'), ClassIDT('RBut'),
                        ClassIDT('Pict'), ClassIDT('PBsV'), ClassIDT('PrtV'), ClassIDT('Path'), ClassIDT('SclV')})
        EXPECT_TRUE(URegistrar::ClassIsRegistered(id)) << std::string(reinterpret_cast<const char*>(&id), 4);
    LHandleStream data;
    // Pane data comes first, then the view data, without padding. The UInt32 fills the four
    // one-byte values that follow the visible and enabled flags.
    data << SInt32(1) << SInt16(100) << SInt16(80) << UInt8(1) << UInt8(1) << UInt32(0) << SInt32(0) << SInt32(0)
         << SInt32(0) << SInt32(0);
    data << SInt32(100) << SInt32(80) << SInt32(0) << SInt32(0) << SInt32(1) << SInt32(1) << UInt8(0);
    // Writing leaves the marker at the end, so the object could read nothing without this rewind.
    data.SetMarker(0, streamFrom_Start);
    LPane::SetDefaultView(nullptr);
    SReanimated made = URegistrar::CreateObject('offv', &data);
    ASSERT_NE(made.object, nullptr);
    EXPECT_NE(dynamic_cast<COffscreenView*>(made.pane), nullptr);
    made.Destroy();
}

}  // namespace
