// Fuzzing view resources: the windows and views of compiled resource files and a scrolled view
// built here, their 'PPob' bytes mutated, built and, when they build, shown and drawn. A record
// whose places, sizes or scroll values a port cannot reach is refused as damaged.

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/LException.h"
#include "platform/framework/LView.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/UReanimator.h"
#include "tests/platform/framework/PaneFixture.h"
#include "tests/platform/framework/ViewResourceBuilder.h"
#include "tests/platform/framework/WindowHarness.h"
#include "tests/support/FuzzMutator.h"

namespace {

FieldBytes PaneData(FieldBytes f, PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top)
{
    return f.S32(id).S16(w).S16(h).U8(1).U8(1).U8(1).U8(1).U8(0).U8(0).S32(left).S32(top).S32(0).S32(-1);
}

FieldBytes ViewData(PaneIDT id, SInt16 w, SInt16 h, SInt32 left, SInt32 top, SInt32 imageW, SInt32 imageH, SInt32 scrollH,
                    SInt32 scrollV)
{
    return PaneData(FieldBytes{}, id, w, h, left, top).S32(imageW).S32(imageH).S32(scrollH).S32(scrollV).S32(4).S32(8).U8(1);
}

// A scrolled view holding a caption, a static text and a scrolled view of its own.
std::vector<UInt8> ScrolledViews()
{
    ViewResourceBuilder r;
    r.Object('view', ViewData(1, 300, 200, 10, 10, 900, 700, 30, 40));
    r.Begin();
    r.Object('capt', PaneData(FieldBytes{}, 2, 120, 20, 40, 50).PStr(testing_support::SJ("年賀状")).S16(0));
    r.Object('stxt', PaneData(FieldBytes{}, 3, 100, 40, 60, 80)
                         .S32(0).S32(0).S32(0).S32(0).S16(0).PStr(testing_support::SJ("あけましておめでとうございます")).S16(0));
    r.Object('view', ViewData(4, 120, 80, 150, 100, 400, 300, 100, 20));
    r.Begin();
    r.Object('capt', PaneData(FieldBytes{}, 5, 80, 20, 110, 30).PStr("Scrolled").S16(0));
    r.End();
    r.End();
    r.Stop();
    return r.bytes;
}

class ViewResourceFuzz : public WindowHarness {
protected:
    // Every 'PPob' of a compiled resource file.
    static std::vector<std::string> ViewsOf(const std::string& path)
    {
        std::vector<std::string> out;
        FSSpec spec;
        if (files::FSSpecFromPath(path, &spec) != noErr) return out;
        FSRef ref;
        if (FSPathMakeRef(reinterpret_cast<const UInt8*>(path.c_str()), &ref, nullptr) != noErr) return out;
        ResFileRefNum file = kResFileNotOpened;
        if (FSOpenResourceFile(&ref, 0, nullptr, fsRdPerm, &file) != noErr) return out;
        for (SInt16 i = 1; i <= Count1Resources('PPob'); ++i) {
            Handle h = Get1IndResource('PPob', i);
            if (h) out.emplace_back(*h, static_cast<size_t>(GetHandleSize(h)));
        }
        CloseResFile(file);
        return out;
    }

    // Builds the view resource; shows and draws what it built. Answers whether it built.
    bool BuildAndDraw(const std::string& bytes)
    {
        constexpr ResIDT kID = 7000;
        UseResFile(mResFile);
        if (Handle old = Get1Resource('PPob', kID)) {
            RemoveResource(old);
            DisposeHandle(old);
        }
        AddResourceBytes('PPob', kID, std::vector<UInt8>(bytes.begin(), bytes.end()));
        LPane* pane = nullptr;
        try {
            pane = UReanimator::CreatePane(kID, nullptr, &commander);
        } catch (const LException&) {
            return false;
        }
        if (pane == nullptr) return false;
        if (auto* window = dynamic_cast<LWindow*>(pane)) {
            window->Show();
            window->UpdatePort();
        } else {
            pane->PutInside(port.root.get());
            port.root->Draw(nullptr);
        }
        LCommander::SwitchTarget(nullptr);
        delete pane;
        return true;
    }

    LCommander commander;
    OffscreenRoot port{480, 400};
};

TEST_F(ViewResourceFuzz, MutatedViewResourcesBuildAndDrawOrAreRefused)
{
    std::vector<std::string> candidates = ViewsOf(std::string(QM_BINARY_DIR) + "/tests/platform/framework/demo-window.rsrc");
    for (std::string& v : ViewsOf(std::string(QM_BINARY_DIR) + "/tests/platform/framework/fuzz-views.rsrc"))
        candidates.push_back(std::move(v));
    const std::vector<UInt8> scrolled = ScrolledViews();
    candidates.emplace_back(scrolled.begin(), scrolled.end());
    // The seeds are the views that build with the framework's classes alone.
    std::vector<std::string> seeds;
    for (const std::string& c : candidates)
        if (BuildAndDraw(c)) seeds.push_back(c);
    ASSERT_GE(seeds.size(), 3u);

    int built = 0;
    const int n = testing_support::RunFuzz(seeds, "framework/fuzz", 2000, 20270106u, [&](const std::string& bytes) {
        if (BuildAndDraw(bytes)) ++built;
    });
    testing_support::ExpectFuzzReach(built, n);
}

}  // namespace
