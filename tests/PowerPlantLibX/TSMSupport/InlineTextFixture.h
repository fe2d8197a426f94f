/*
 * Runs commander and pane classes without a window or an event loop. A test describes a pane as
 * bytes, lets Make construct it from a stream, then sends it key events directly and reads the
 * text back from its TextEdit record. Undo goes to the top commander, where the undoer is
 * attached, so fields must be made below that commander for their actions to reach it.
 */
#pragma once
// Inline-input text classes on an offscreen root, with the text services installed, a scripted
// input method, an undoer at the top of the commander chain and a beep counter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "platform/core/SysBeep.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LListener.h"
#include "platform/framework/LUndoer.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/ScriptedInputMethod.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/support/TestSupport.h"

// Keeps every message in order but only the parameter of the latest one.
class MessageLog : public LListener {
public:
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        messages.push_back(inMessage);
        param = ioParam;
    }
    std::vector<MessageT> messages;
    void* param = nullptr;
};

class InlineTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ticks::UseManualClock(1000);
        events::Reset();
        sysbeep::ResetCount();
        textservices::Reset();
        textservices::Install();
        // The services must be installed by now, because initializing looks for them.
        CTSMEnvironment::Initialize(nullptr);
        im = std::make_unique<ScriptedInputMethod>();
        top = std::make_unique<LCommander>();
        undoer = new LUndoer;
        top->AddAttachment(undoer);
        LCommander::SetTopCommander(top.get());
    }
    // The order matters: the target is cleared and the panes are destroyed while the commander and
    // text services still exist, since a field going away unbinds its document. The environment is
    // finalized before the services it uses are removed.
    void TearDown() override
    {
        LCommander::SwitchTarget(nullptr);
        panes.root.reset();
        top.reset();
        LCommander::SetTopCommander(nullptr);
        im.reset();
        CTSMEnvironment::Finalize();
        textservices::Reset();
        textservices::Remove();
        events::Reset();
        ticks::UseRealClock();
    }

    // Pane data of a pane inside the root.
    static FieldBytes PaneData(PaneIDT id, SInt16 width, SInt16 height, SInt32 left, SInt32 top)
    {
        FieldBytes b;
        // Order and widths must match what the pane's constructor reads; one wrong width shifts
        // all later values.
        b.S32(id).S16(width).S16(height).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
        return b;
    }
    // An edit field's data after the pane data.
    static FieldBytes& EditData(FieldBytes& b, SInt16 maxChars, UInt8 attributes = 0x80, UInt8 filter = 0)
    {
        return b.PStr("").S16(0).S16(maxChars).U8(attributes).U8(filter);
    }
    template <class T>
    T* Make(const FieldBytes& b)
    {
        LPane::SetDefaultView(panes.root.get());
        LCommander::SetDefaultCommander(top.get());
        LDataStream stream(const_cast<UInt8*>(b.b.data()), static_cast<SInt32>(b.b.size()));
        auto* made = new T(&stream);
        LPane::SetDefaultView(nullptr);
        LCommander::SetDefaultCommander(nullptr);
        // The defaults are already cleared here, so finishing must rely on the view and commander
        // stored during construction.
        made->FinishCreate();
        return made;
    }
    static void Key(LCommander* c, UInt8 ch, EventModifiers mods = 0)
    {
        EventRecord e{};
        e.what = keyDown;
        e.message = ch;
        e.modifiers = mods;
        c->ProcessKeyPress(e);
    }
    static void Type(LCommander* c, const std::string& sjis)
    {
        // One key event per byte, so a double-byte character arrives as two.
        for (char ch : sjis) Key(c, static_cast<UInt8>(ch));
    }
    template <class T>
    static std::string Text(const T* f)
    {
        TEHandle te = f->GetMacTEH();
        // The text handle has no terminating zero; the length comes from the record.
        return std::string(*(**te).hText, static_cast<size_t>((**te).teLength));
    }
    void Undo() { top->ProcessCommand(cmd_Undo); }

    OffscreenRoot panes{400, 300};
    std::unique_ptr<ScriptedInputMethod> im;
    std::unique_ptr<LCommander> top;
    LUndoer* undoer = nullptr;
};
