// A typed character and a composition update in a name field, each through the key or the
// inline hooks, TextEdit and the redraw of the field.

#include <benchmark/benchmark.h>

#include <memory>

#include "PowerPlantLibX/Panes/CEditField.h"
#include "PowerPlantLibX/TSMSupport/CTSMEnvironment.h"
#include "platform/core/Ticks.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LUndoer.h"
#include "platform/toolbox/Events.h"
#include "platform/toolbox/ScriptedInputMethod.h"
#include "platform/toolbox/TextServices.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"

namespace {

// Sets up an edit field with the text services, a scripted input method and an undoer around it,
// then times input followed by a redraw. The constructor builds the field from a hand-written byte
// stream and makes it the target; the destructor takes the same global state down again. One
// benchmark sends key events straight to the field, the other feeds growing compositions through
// the input method. Both start over now and then with the timer paused, so the text stays short.
struct Field {
    Field()
    {
        ticks::UseManualClock(1000);
        textservices::Reset();
        textservices::Install();
        CTSMEnvironment::Initialize(nullptr);
        im = std::make_unique<ScriptedInputMethod>();
        top = std::make_unique<LCommander>();
        top->AddAttachment(new LUndoer);
        LCommander::SetTopCommander(top.get());
        FieldBytes b;
        b.S32('Nam1').S16(400).S16(22).U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).S32(10).S32(10).S32(0).S32(-1);
        b.PStr("").S16(0).S16(255).U8(0x80).U8(0).S32('CChg').S16(-1).U8(0);
        // The stream constructor of a pane takes its superview and supercommander from these
        // defaults, so they must be set before the field is made. They are cleared afterwards so
        // that later panes don't attach here.
        LPane::SetDefaultView(panes.root.get());
        LCommander::SetDefaultCommander(top.get());
        LDataStream stream(b.b.data(), static_cast<SInt32>(b.b.size()));
        field = new CEditField(&stream);
        LPane::SetDefaultView(nullptr);
        LCommander::SetDefaultCommander(nullptr);
        LCommander::SwitchTarget(field);
    }
    // The order matters: the target is dropped before the view tree that owns the field goes, and
    // the top commander outlives the field. The text services are removed after their users.
    ~Field()
    {
        LCommander::SwitchTarget(nullptr);
        panes.root.reset();
        top.reset();
        LCommander::SetTopCommander(nullptr);
        im.reset();
        CTSMEnvironment::Finalize();
        textservices::Reset();
        textservices::Remove();
        ticks::UseRealClock();
    }
    void Clear() { field->SetDescriptor(reinterpret_cast<ConstStringPtr>("\x00")); }

    OffscreenRoot panes{440, 60};
    std::unique_ptr<ScriptedInputMethod> im;
    std::unique_ptr<LCommander> top;
    CEditField* field = nullptr;
};

// Key event to the field, TextEdit and the field drawn again.
void BM_TypedCharacterToScreen(benchmark::State& state)
{
    Field f;
    EventRecord e{};
    e.what = keyDown;
    e.message = 'a';
    SInt32 typed = 0;
    for (auto _ : state) {
        // The first round types 39 characters, the later ones 40, since the pass that clears the
        // field also types and leaves typed at 0.
        if (++typed == 40) {
            state.PauseTiming();
            f.Clear();
            typed = 0;
            state.ResumeTiming();
        }
        f.field->ProcessKeyPress(e);
        f.field->Draw(nullptr);
    }
}
BENCHMARK(BM_TypedCharacterToScreen);

// One more kana in a composition of a name (the hooks, the inline area, the field drawn again).
void BM_CompositionUpdate(benchmark::State& state)
{
    Field f;
    static const char* const stages[] = {"や", "やま", "やまだ", "やまだた", "やまだたろ", "やまだたろう"};
    size_t i = 0;
    for (auto _ : state) {
        // Compose gets the whole composition so far, not the added kana.
        f.im->Compose(stages[i]);
        f.field->Draw(nullptr);
        if (++i == std::size(stages)) {
            state.PauseTiming();
            f.im->Cancel();
            i = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CompositionUpdate);

}  // namespace

// Defines main, so nothing else linked into the same program may define it.
BENCHMARK_MAIN();
