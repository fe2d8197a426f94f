#pragma once
// What the platform knows of the program it runs: its name (the folders of its data, preferences
// and temporary items, the window's title), its creator code (the Process Manager's signature)
// and the document types it owns with their file-name extensions. The application installs them
// once at start-up; until then a neutral set stands, so that tests and tools work without it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacTypes.h"

namespace files {

struct SDocumentType {
    OSType type = 0;
    std::string extension;  // without the dot; matched in any case
};

struct SApplicationFacts {
    std::string name;
    OSType creator = 0x3F3F3F3F;  // '????', the unknown creator
    std::vector<SDocumentType> documentTypes;
};

// The neutral set: the executable's own name, the unknown creator '????', no document types.
SApplicationFacts DefaultApplicationFacts();

// Installs the program's facts. paramErr, keeping the facts as they were, for a name that cannot
// be a folder name (empty, ".", "..", with '/' or NUL, longer than 200 bytes), a type of 0, or an
// extension that is empty, not letters and digits, or given twice.
OSErr SetApplicationFacts(const SApplicationFacts& facts);
const SApplicationFacts& ApplicationFacts();

// The document type the program registered for an extension (without the dot), or 0.
OSType DocumentTypeForExtension(std::string_view extension);

}  // namespace files
