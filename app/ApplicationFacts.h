#pragma once
// The program's name, creator and document types, given to the platform before anything else
// starts (folders, the window's title, the file dialogs' types). Inline, so that the tests that
// run the program can put their own process on the program's folders without linking the shell.

#include <stdexcept>

#include "address/ApplicationSignature.h"
#include "address/CAddressFile.h"
#include "design/CardFileFormat.h"
#include "platform/files/ApplicationFacts.h"

// Also the name of the user's data and preferences folders: changing it loses the user's files.
inline constexpr const char* kApplicationName = "Quellmarin";

inline void InstallApplicationFacts()
{
    files::SApplicationFacts facts;
    facts.name = kApplicationName;
    facts.creator = kApplicationCreator;
    facts.documentTypes = {{kCardFileType, kCardFileExtension}, {CAddressFile::kFileType, CAddressFile::kFileExtension}};
    if (files::SetApplicationFacts(facts) != noErr) throw std::logic_error("the platform refused the program's facts");
}
