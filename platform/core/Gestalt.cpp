/*
 * Keeps a table of selectors and their answers, which queries read and other code may extend,
 * replace or trim at run time. Each entry point takes the one lock before it touches the table.
 */
#include "platform/core/Gestalt.h"

#include <map>
#include <mutex>

#include "platform/core/MacErrors.h"

namespace {

std::mutex sLock;

std::map<OSType, SInt32>& Table()
{
    // Built on first use, so a registration made during static initialization already finds the
    // defaults.
    static std::map<OSType, SInt32> table = {
        {gestaltSystemVersion, 0x1049},
        {gestaltQuickTimeVersion, 0x07168000},
        {gestaltQuickdrawFeatures, (1 << gestaltHasColor) | (1 << gestaltHasDeepGWorlds) |
                                       (1 << gestaltHasDirectPixMaps) | (1 << gestaltQDHasLongRowBytes)},
        {gestaltAppearanceVersion, 0x0110},
    };
    return table;
}

}  // namespace

OSErr Gestalt(OSType selector, SInt32* response)
{
    std::lock_guard guard(sLock);
    auto it = Table().find(selector);
    if (it == Table().end()) return gestaltUndefSelectorErr;
    if (response) *response = it->second;
    return noErr;
}

void SetGestaltValue(OSType selector, SInt32 value)
{
    std::lock_guard guard(sLock);
    Table()[selector] = value;
}

void RemoveGestaltValue(OSType selector)
{
    std::lock_guard guard(sLock);
    Table().erase(selector);
}
