/*
 * Holds one set of typed flavours in memory and keeps its 'TEXT' flavour in step with the system
 * clipboard. The classic calls are thin layers over the flavour calls, and both work on the single
 * Clipboard behind C(). The reading calls first look at the system clipboard and take over text
 * that differs from what was last exchanged; clearing, or putting 'TEXT', sends text out at once.
 * Without a backend the scrap still works inside the program.
 */
#include "platform/toolbox/Scrap.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/core/MacMemory.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/Backend.h"

namespace {

struct Clipboard {
    std::map<ScrapFlavorType, std::string> flavors;
    std::string exportedText;  // what we last put on the system clipboard
    // False until the first exchange in either direction; it tells an empty exportedText that was
    // exchanged from one that never was.
    bool haveExported = false;
    UInt32 changes = 0;
};

Clipboard& C()
{
    static Clipboard c;
    return c;
}

// CR and CR LF both become one LF: "a\r\nb\rc" gives "a\nb\nc".
std::string ToSystemText(const std::string& sjis)
{
    std::string utf8 = cp932::ToUTF8(sjis);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r') {
            out += '\n';
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

std::string FromSystemText(const std::string& utf8)
{
    std::string cr;
    cr.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The CR of a CR LF pair is skipped and its LF then becomes the CR, so no line end is
        // doubled.
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        cr += utf8[i] == '\n' ? '\r' : utf8[i];
    }
    return cp932::FromUTF8(cr);
}

// Another program's copy replaces the whole scrap with its text.
void ImportSystemClipboard()
{
    auto* b = toolbox::CurrentBackend();
    if (!b) return;
    std::string system = b->ClipboardText();
    auto& c = C();
    // Our own text coming back unchanged leaves the flavours alone, so 'PICT' survives next to it.
    if (c.haveExported && system == c.exportedText) return;
    if (!c.haveExported && system.empty()) return;
    c.flavors.clear();
    if (!system.empty()) c.flavors['TEXT'] = FromSystemText(system);
    // Remembering the text taken over makes the next look find no difference, so one foreign copy
    // raises the count once.
    c.exportedText = system;
    c.haveExported = true;
    ++c.changes;
}

void Export()
{
    auto& c = C();
    auto* b = toolbox::CurrentBackend();
    auto it = c.flavors.find('TEXT');
    // Without a 'TEXT' flavour empty text goes out, which takes the old text off the system
    // clipboard too.
    std::string text = it == c.flavors.end() ? std::string() : ToSystemText(it->second);
    if (b) b->SetClipboardText(text);
    c.exportedText = text;
    c.haveExported = true;
}

OpaqueScrapRef* TheScrap() { return reinterpret_cast<OpaqueScrapRef*>(&C()); }

}  // namespace

SInt32 ZeroScrap() { return ClearCurrentScrap(); }

SInt32 PutScrap(SInt32 byteCount, ResType theType, const void* source)
{
    return PutScrapFlavor(TheScrap(), theType, 0, byteCount, source);
}

SInt32 GetScrap(Handle destination, ResType theType, SInt32* offset)
{
    if (offset) *offset = 0;
    Size size = 0;
    // The size comes first, so that the handle can be resized before the bytes are copied into it.
    OSStatus err = GetScrapFlavorSize(TheScrap(), theType, &size);
    if (err != noErr) return err;
    if (destination) {
        SetHandleSize(destination, size);
        if (MemError() != noErr) return MemError();
        err = GetScrapFlavorData(TheScrap(), theType, &size, *destination);
        if (err != noErr) return err;
    }
    return size;
}

OSStatus GetCurrentScrap(ScrapRef* scrap)
{
    if (!scrap) return paramErr;
    *scrap = TheScrap();
    return noErr;
}

OSStatus ClearCurrentScrap()
{
    auto& c = C();
    c.flavors.clear();
    ++c.changes;
    Export();
    return noErr;
}

OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags, Size flavorSize,
                        const void* flavorData)
{
    if (scrap != TheScrap() || flavorSize < 0 || (flavorSize > 0 && !flavorData)) return paramErr;
    auto& c = C();
    c.flavors[flavorType].assign(static_cast<const char*>(flavorData), static_cast<std::size_t>(flavorSize));
    ++c.changes;
    if (flavorType == 'TEXT') Export();
    return noErr;
}

OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags* flags)
{
    if (scrap != TheScrap()) return paramErr;
    ImportSystemClipboard();
    if (!C().flavors.count(flavorType)) return noTypeErr;
    if (flags) *flags = 0;
    return noErr;
}

OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount)
{
    if (scrap != TheScrap() || !byteCount) return paramErr;
    ImportSystemClipboard();
    auto it = C().flavors.find(flavorType);
    if (it == C().flavors.end()) return noTypeErr;
    *byteCount = static_cast<Size>(it->second.size());
    return noErr;
}

OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount, void* destination)
{
    if (scrap != TheScrap() || !byteCount || *byteCount < 0) return paramErr;
    ImportSystemClipboard();
    auto it = C().flavors.find(flavorType);
    if (it == C().flavors.end()) return noTypeErr;
    // With room for 10 bytes and a flavour of 25, 10 are copied and byteCount becomes 10; a
    // shorter flavour lowers it to its own size.
    const Size n = std::min<Size>(*byteCount, static_cast<Size>(it->second.size()));
    if (n > 0) {
        if (!destination) return paramErr;
        std::memcpy(destination, it->second.data(), static_cast<std::size_t>(n));
    }
    *byteCount = n;
    return noErr;
}

namespace scrap {
UInt32 ChangeCount()
{
    // Looking at the system clipboard first lets another program's copy be counted at the moment
    // of asking.
    ImportSystemClipboard();
    return C().changes;
}
}  // namespace scrap
