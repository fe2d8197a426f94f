#pragma once
// For the fuzz tests of resource files and of the companions that carry them: a small resource
// file of the kinds the program reads, and a walk over whatever an opened file holds that
// loads every resource and uses it as the program would (strings looked up, pictures drawn,
// view resources built into windows and drawn).

#include <string>
#include <vector>

#include "platform/core/MacMemory.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LException.h"
#include "platform/framework/LWindow.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/ResourceFormat.h"
#include "platform/resources/Resources.h"
#include "tests/support/PictureFixtures.h"
#include "tests/support/TestSupport.h"

namespace resfuzz {

inline std::string StrList(std::initializer_list<std::string> items)
{
    std::string out(2, '\0');
    out[1] = static_cast<char>(items.size());
    for (const auto& s : items) out += static_cast<char>(s.size()) + s;
    return out;
}

// The fork of a resource file with a string list, a named text, a picture and the view
// resource given (if any).
inline std::string SmallResourceFork(const std::string& inView = std::string())
{
    resfile::Map map;
    const std::vector<UInt8> picture = testing_support::SolidPicture(12, 8, 0xC03020);
    map.resources = {
        {'STR#', 128, true, testing_support::SJ("文字列"), 0,
         StrList({"OK", testing_support::SJ("年賀状"), testing_support::SJ("住所録を保存できませんでした。")})},
        {'TEXT', 1, true, "greeting", 0, "Some text"},
        {'PICT', 200, false, "", 0, std::string(picture.begin(), picture.end())},
    };
    if (!inView.empty()) map.resources.push_back({'PPob', 1000, false, "", 0, inView});
    std::string fork;
    resfile::Serialize(map, fork);
    return fork;
}

// Loads every resource of the current file and uses it; answers how many it loaded.
inline int UseEveryResource(LCommander& inCommander)
{
    int loaded = 0;
    GWorldPtr world = nullptr;
    const Rect bounds{0, 0, 40, 60};
    NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
    CGrafPtr savedPort = nullptr;
    GDHandle savedDevice = nullptr;
    GetGWorld(&savedPort, &savedDevice);
    for (SInt16 t = 1; t <= Count1Types(); ++t) {
        ResType type = 0;
        Get1IndType(&type, t);
        for (SInt16 i = 1; i <= Count1Resources(type); ++i) {
            Handle h = Get1IndResource(type, i);
            if (h == nullptr) continue;
            ++loaded;
            ResID id = 0;
            ResType got = 0;
            Str255 name;
            GetResInfo(h, &id, &got, name);
            const Size size = GetHandleSize(h);
            volatile UInt8 sum = 0;
            for (Size k = 0; k < size; ++k) sum = static_cast<UInt8>(sum + static_cast<UInt8>((*h)[k]));
            if (type == 'STR#') {
                Str255 s;
                for (SInt16 k = 0; k <= 4; ++k) GetIndString(s, id, k);
            } else if (type == 'PICT') {
                SetGWorld(world, nullptr);
                Rect frame;
                QDGetPictureBounds(reinterpret_cast<PicHandle>(h), &frame);
                DrawPicture(reinterpret_cast<PicHandle>(h), &bounds);
                SetGWorld(savedPort, savedDevice);
            } else if (type == 'PPob') {
                try {
                    if (LWindow* w = LWindow::CreateWindow(id, &inCommander)) {
                        w->Show();
                        w->UpdatePort();
                        LCommander::SwitchTarget(nullptr);
                        delete w;
                    }
                } catch (const LException&) {
                }
            }
        }
    }
    SetGWorld(savedPort, savedDevice);
    DisposeGWorld(world);
    return loaded;
}

}  // namespace resfuzz
