#pragma once
// The address file: file type 'QMAD', the program's creator, in the user's data folder under the name
// of STR# 3000 item 2. Its data fork holds the records (CAddressDoc::SaveToStream); its resource
// fork, in the AppleDouble companion, the addressee layouts.

#include "address/ApplicationSignature.h"
#include "address/CAddressDoc.h"
#include "platform/files/Files.h"

class CAddressFile {
public:
    static constexpr OSType kFileType = 'QMAD';
    static constexpr OSType kCreator = kApplicationCreator;
    // The name's extension that marks an address file without recorded type.
    static constexpr const char* kFileExtension = "qmad";
    static constexpr SInt16 kStringListID = 3000;
    static constexpr SInt16 kFileNameIndex = 2;

    // The file's specification in the user's data folder (created if missing); the name comes
    // from STR# 3000 item 2 unless one is given. noErr also when the file does not exist yet.
    static OSErr MakeSpec(FSSpec& outSpec, ConstStr255Param name = nullptr);

    // Loads an existing file into a new, empty document; a missing file gives an empty book.
    // A file that cannot be opened or read is reported as truncated with what was read.
    static SAddressLoadReport Load(CAddressDoc& doc, const FSSpec& spec);

    // Replaces the data fork with the document (the sender filter cleared first). A failure
    // leaves the old file as it was and is answered as its code. With keepOriginal, or when the
    // document was loaded from a damaged file, the old data fork is first copied beside the file
    // (name + ".bak"), so that nothing a damaged load left out is lost.
    static OSErr Save(CAddressDoc& doc, const FSSpec& spec, bool keepOriginal = false);

    // Creates the file with an empty resource fork when it or its resource fork is missing.
    static OSErr EnsureResourceFork(const FSSpec& spec);
};
