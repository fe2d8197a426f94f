#pragma once
// The card file, shared by its writer and its reader (CNewYearsCardViewFile.cpp) and by those that
// recognise it. The data fork, big-endian:
//   identifier       a Pascal string, kCardFileIdentifier when written; the reader steps over it
//   SInt16 version   kCardFileVersion when written; versions 1 and 2 (and below) were laid out on a
//                    smaller card, and one above is read as kCardFileVersion
//   SInt16           kCardFileSecondWord
//   SInt16           orientation: 0 portrait, 1 (or any other value when read) landscape
//   SInt32 n, n bytes  from version 2: the print record, n == -1 when there is none
//   the display objects (CDispObjRegistrar::writeObjects); what follows them is not read.

#include "address/ApplicationSignature.h"
#include "platform/core/MacTypes.h"

inline constexpr OSType kCardFileType = 'QMCD';
inline constexpr OSType kCardFileCreator = kApplicationCreator;
// The name's extension that marks a card file without recorded type.
inline constexpr const char* kCardFileExtension = "qmcd";

inline constexpr SInt16 kCardFileVersion = 3;
inline constexpr SInt16 kCardFileSecondWord = 2;
inline constexpr UInt8 kCardFileIdentifier[] = {24,  'Q', 'u', 'e', 'l', 'l', 'm', 'a', 'r', 'i', 'n', 'N', 'e',
                                                'w', 'Y', 'e', 'a', 'r', 'C', 'a', 'r', 'd', '0', '1', 0x1A};
static_assert(sizeof kCardFileIdentifier == 1 + 24, "the identifier's length byte counts what follows");
