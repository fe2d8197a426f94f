/*
 * Reads text traits from a resource and applies them to the current port. LoadTextTraits fills the
 * record with usable defaults before it can fail, which is why the ID form of SetPortTextTraits
 * may ignore its answer. The port must be the intended one at the time of the call.
 */
#include "platform/framework/UTextTraits.h"

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"
#include "platform/resources/Resources.h"

Boolean UTextTraits::LoadTextTraits(ResIDT inTextTraitsID, TextTraitsRecord& outTraits)
{
    outTraits = TextTraitsRecord{};
    outTraits.fontNumber = GetSysFont();
    if (inTextTraitsID == Txtr_SystemFont) return true;
    Handle h = GetResource('Txtr', inTextTraitsID);
    if (h == nullptr) return false;
    const Size size = GetHandleSize(h);
    const UInt8* p = reinterpret_cast<const UInt8*>(*h);
    // The fixed fields take 16 bytes (four of 2, the colour's 6, the font number's 2), and the
    // name's length byte makes 17.
    if (size < 17) {
        ReleaseResource(h);
        return false;
    }
    outTraits.size = static_cast<SInt16>(endian::ReadBE16(p));
    outTraits.style = static_cast<SInt16>(endian::ReadBE16(p + 2));
    outTraits.justification = static_cast<SInt16>(endian::ReadBE16(p + 4));
    outTraits.mode = static_cast<SInt16>(endian::ReadBE16(p + 6));
    outTraits.color = RGBColor{endian::ReadBE16(p + 8), endian::ReadBE16(p + 10), endian::ReadBE16(p + 12)};
    outTraits.fontNumber = static_cast<SInt16>(endian::ReadBE16(p + 14));
    const UInt8 nameLength = p[16];
    // A name that runs past the end is left out and the font number counts. With size 20 and a
    // length of 5, 22 bytes would be needed, so the name stays empty.
    if (17 + static_cast<Size>(nameLength) <= size)
        pstr::Assign(outTraits.fontName, std::string_view(reinterpret_cast<const char*>(p + 17), nameLength));
    // Released only after the last read through p, which points into the resource.
    ReleaseResource(h);
    return true;
}

void UTextTraits::SetPortTextTraits(const TextTraitsRecord& inTraits)
{
    SInt16 font = inTraits.fontNumber;
    // A name takes precedence: GetFNum overwrites the number taken from the record.
    if (inTraits.fontName[0] != 0) GetFNum(inTraits.fontName, &font);
    TextFont(font);
    // A size of zero or less becomes 12.
    TextSize(inTraits.size > 0 ? inTraits.size : 12);
    TextFace(inTraits.style);
    TextMode(inTraits.mode);
    RGBForeColor(&inTraits.color);
}

SInt16 UTextTraits::SetPortTextTraits(ResIDT inTextTraitsID)
{
    TextTraitsRecord traits;
    LoadTextTraits(inTextTraitsID, traits);
    SetPortTextTraits(traits);
    return traits.justification;
}
