#pragma once
// A headless screen with the test clock, and the toolbox's managers in their start state.

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Ticks.h"
#include "platform/toolbox/AppleEvents.h"
#include "platform/toolbox/Backend.h"
#include "platform/toolbox/Events.h"

namespace toolbox_test {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks::UseManualClock(1000);
        events::Reset();
        ae::Reset();
        toolbox::SetBackend(&screen);
    }
    void TearDown() override
    {
        toolbox::SetBackend(nullptr);
        events::Reset();
        ae::Reset();
        ticks::UseRealClock();
    }
    void Script(const std::string& text)
    {
        headless::ScriptError e;
        ASSERT_TRUE(screen.RunScriptText(text, &e)) << "line " << e.line << ": " << e.message;
    }
    // Next event of the mask, giving up after a while so a broken script cannot hang a test.
    bool Next(EventRecord* e, EventMask mask = everyEvent)
    {
        for (int i = 0; i < 200; ++i)
            if (WaitNextEventIn(mask, e, 1, {})) return true;
        return false;
    }

    headless::HeadlessBackend screen{Point{480, 640}};
};

}  // namespace toolbox_test
