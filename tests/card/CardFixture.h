#pragma once
// A postcard site of a given size inside an offscreen root, with known paper and page
// rectangles, a target commander with an undoer, and the display-object classes registered.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "card/CPostcardSite.h"
#include "card/PrintUtils.h"
#include "card/RegisterDisplayObjects.h"
#include "platform/core/Endian.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LDataStream.h"
#include "platform/framework/LGrafPortView.h"
#include "platform/framework/LAction.h"
#include "platform/framework/LUndoer.h"
#include "platform/qd/GWorld.h"

namespace cardtest {

// The view resource data of a site: pane, then view.
inline std::string SiteData(SInt16 width, SInt16 height)
{
    std::string b(55, '\0');
    auto* p = reinterpret_cast<UInt8*>(b.data());
    endian::WriteBE32(p + 0, 'Pcvw');
    endian::WriteBE16(p + 4, static_cast<UInt16>(width));
    endian::WriteBE16(p + 6, static_cast<UInt16>(height));
    p[8] = 1;
    p[9] = 1;
    endian::WriteBE32(p + 14, 0);
    endian::WriteBE32(p + 18, 0);
    endian::WriteBE32(p + 26, 0xFFFFFFFF);
    endian::WriteBE32(p + 30, static_cast<UInt32>(width));
    endian::WriteBE32(p + 34, static_cast<UInt32>(height));
    endian::WriteBE32(p + 46, 1);
    endian::WriteBE32(p + 50, 1);
    return b;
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
