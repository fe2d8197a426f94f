/*
 * Decides whether a file is a card, from its recorded type or, when it has no Finder information,
 * from the start of its data fork. The content check reads the header in the order it was written,
 * testing each length against what is left before relying on it, and any exception means no. The
 * chooser's filter applies the same decision to files.
 */
#include "design/CardFileRecognition.h"

#include <cstring>

#include "card/CDispObjRegistrar.h"
#include "design/CardFileFormat.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/LFileStream.h"

bool IsCardFile(const FSSpec& inFile)
{
    FInfo info{};
    if (FSpGetFInfo(&inFile, &info) != noErr) return false;
    if (info.fdType == kCardFileType) return true;
    // A file that has Finder information with another type is refused without being opened.
    return !files::HasFinderInfo(inFile) && HasCardFileContent(inFile);
}

bool HasCardFileContent(const FSSpec& inFile)
{
    try {
        LFileStream s(inFile);
        s.OpenDataFork(fsRdPerm);
        const SInt32 length = s.GetLength();
        UInt8 identifier[sizeof kCardFileIdentifier];
        // The 6 covers the three 16-bit words after the identifier: 25 + 6 = 31 bytes at least.
        if (length < static_cast<SInt32>(sizeof identifier) + 6) return false;
        s.ReadBlock(identifier, sizeof identifier);
        if (std::memcmp(identifier, kCardFileIdentifier, sizeof identifier) != 0) return false;
        SInt16 version = 0, second = 0, orientation = 0;
        s >> version >> second >> orientation;
        // Any version and orientation read: a version above the latest as the latest, any
        // orientation but portrait as landscape.
        if (version >= 2) {
            SInt32 n = 0;
            s >> n;
            // -1 stands for no print record; a length beyond the remaining bytes is refused before
            // the marker moves.
            if (n < -1 || n > length - s.GetMarker()) return false;
            if (n > 0) s.SetMarker(n, streamFrom_Marker);
        }
        UInt8 tag[sizeof CDispObjRegistrar::FormatID];
        // The 4 is the 32-bit value read after the tag.
        if (length - s.GetMarker() < static_cast<SInt32>(sizeof tag) + 4) return false;
        s.ReadBlock(tag, sizeof tag);
        if (std::memcmp(tag, CDispObjRegistrar::FormatID, sizeof tag) != 0) return false;
        SInt32 objects = 0;
        s >> objects;
        return objects >= 0 && objects <= length - s.GetMarker();
    } catch (...) {
        return false;
    }
}

Boolean CardFileNavFilterProc(AEDesc* inItem, void* inInfo, void*, NavFilterModes inMode)
{
    // Anything but a file-specification item in the browser list is let through unfiltered.
    if (inMode != kNavFilteringBrowserList || inItem == nullptr || inItem->descriptorType != typeFSS) return true;
    const auto* info = static_cast<const NavFileOrFolderInfo*>(inInfo);
    if (info && info->isFolder) return true;
    FSSpec spec;
    if (AEGetDescData(inItem, &spec, sizeof spec) != noErr) return false;
    return IsCardFile(spec);
}
