#pragma once
// A postcard site of a given size inside an offscreen root, with known paper and page
// rectangles, a target commander with an undoer, and the display-object classes registered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "card/CPostcardSite.h"
#include "card/PrintUtils.h"
#include "design/RegisterDisplayObjects.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LUndoer.h"
#include "platform/qd/GWorld.h"
#include "tests/support/SiteData.h"

namespace cardtest {

// The view resource data of a card site: pane, then view.
inline std::string SiteData(SInt16 width, SInt16 height)
{
    return testing_support::SiteData('Pcvw', width, height);
}

struct Commander : LCommander {
    Commander() : LCommander(nullptr) {}
};

template <class Site = CPostcardSite>
class TCard {
public:
    TCard(SInt16 width = 325, SInt16 height = 482)
    {
        RegisterAllDisplayObjects();
        // The printable area of a borderless printer: the whole sheet, as the PDF printer has it.
        SetPaperAndPageRect(Rect{0, 0, 420, 283}, Rect{0, 0, 420, 283});
        const Rect bounds{0, 0, 1000, 1000};
        NewGWorld(&mWorld, 32, &bounds, nullptr, nullptr, 0);
        root = std::make_unique<LGrafPortView>(reinterpret_cast<GrafPtr>(mWorld), SDimension16{1000, 1000});
        std::string data = SiteData(width, height);
        LDataStream s(data.data(), static_cast<SInt32>(data.size()));
        LPane::SetDefaultView(root.get());
        site = new Site(&s);
        LPane::SetDefaultView(nullptr);
        site->FinishCreate();
        site->setModified(false);
        undoer = new LUndoer;
        commander.AddAttachment(undoer);
        LCommander::SwitchTarget(&commander);
    }
    ~TCard()
    {
        LCommander::SwitchTarget(nullptr);
        root.reset();
        DisposeGWorld(mWorld);
        UnregisterAllDisplayObjects();
        ClearPaperRect();
        ClearPageRect();
    }
    TCard(const TCard&) = delete;
    TCard& operator=(const TCard&) = delete;

    UInt32 Pixel(SInt16 h, SInt16 v) const
    {
        return qd::GetPixelRGB(reinterpret_cast<const BitMap*>(*GetGWorldPixMap(mWorld)), h, v);
    }
    void Undo() { undoer->GetAction()->Undo(); }
    void Redo() { undoer->GetAction()->Redo(); }

    std::unique_ptr<LGrafPortView> root;
    Site* site = nullptr;
    Commander commander;
    LUndoer* undoer = nullptr;

private:
    GWorldPtr mWorld = nullptr;
};

using Card = TCard<>;

inline Rect Frame(const LPane& p)
{
    Rect r;
    p.CalcLocalFrameRect(r);
    return r;
}

}  // namespace cardtest
