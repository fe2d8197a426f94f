#pragma once
// The Scrap Manager: one clipboard of typed flavours. 'TEXT' is Shift-JIS inside the program and
// UTF-8 on the system clipboard (line ends CR inside, LF outside); other flavours, such as
// 'PICT', stay inside the program.

#include "platform/core/MacErrors.h"
#include "platform/core/MacTypes.h"

enum : OSErr { noScrapErr = -100, noTypeErr = -102, internalScrapErr = -4988 };

using ScrapFlavorType = FourCharCode;
using ScrapFlavorFlags = UInt32;
enum : ScrapFlavorFlags { kScrapFlavorMaskNone = 0 };
struct OpaqueScrapRef;
using ScrapRef = OpaqueScrapRef*;

inline constexpr ScrapFlavorType kScrapFlavorTypeText = 'TEXT';
inline constexpr ScrapFlavorType kScrapFlavorTypePicture = 'PICT';

// Classic calls.
SInt32 ZeroScrap();
SInt32 PutScrap(SInt32 byteCount, ResType theType, const void* source);
// Copies the flavour into `destination` (resized) when it is not null; answers its size or a
// negative error (noTypeErr). `offset` receives 0.
SInt32 GetScrap(Handle destination, ResType theType, SInt32* offset);

// Carbon calls.
OSStatus GetCurrentScrap(ScrapRef* scrap);
OSStatus ClearCurrentScrap();
OSStatus PutScrapFlavor(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags flags, Size flavorSize,
                        const void* flavorData);
OSStatus GetScrapFlavorFlags(ScrapRef scrap, ScrapFlavorType flavorType, ScrapFlavorFlags* flags);
OSStatus GetScrapFlavorSize(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount);
// `byteCount` in: room at `destination`; out: bytes copied.
OSStatus GetScrapFlavorData(ScrapRef scrap, ScrapFlavorType flavorType, Size* byteCount, void* destination);

namespace scrap {
// Counts changes of the scrap, whoever made them (this program or, for text, another one).
UInt32 ChangeCount();
}  // namespace scrap
