/*
 * Keeps one set of program facts for the whole process and answers lookups from it. The set starts
 * from the defaults on first use and is replaced as a whole, once every check has passed.
 * Extensions are stored in lower case and lookups lower their argument, so plain comparison is
 * enough.
 */
#include "platform/files/ApplicationFacts.h"

#include <cctype>
#include <cerrno>

#include "platform/core/MacErrors.h"

namespace files {
namespace {

// Room is left for what the platform adds to the name (".app", "-UID-PID-XXXXXX").
constexpr std::size_t kMaxNameLength = 200;

bool IsFolderName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // tolower is undefined for negative values other than EOF, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsExtension(const std::string& ext)
{
    if (ext.empty()) return false;
    for (char c : ext)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

SApplicationFacts& Current()
{
    static SApplicationFacts facts = DefaultApplicationFacts();
    return facts;
}

}  // namespace

SApplicationFacts DefaultApplicationFacts()
{
    SApplicationFacts facts;
    const std::string own = program_invocation_short_name ? program_invocation_short_name : "";
    facts.name = IsFolderName(own) ? own : "Application";
    return facts;
}

OSErr SetApplicationFacts(const SApplicationFacts& facts)
{
    if (!IsFolderName(facts.name)) return paramErr;
    // Checks and lowering work on a copy, so an error return leaves the installed facts alone.
    SApplicationFacts checked = facts;
    for (std::size_t i = 0; i < checked.documentTypes.size(); ++i) {
        SDocumentType& d = checked.documentTypes[i];
        d.extension = Lower(d.extension);
        if (d.type == 0 || !IsExtension(d.extension)) return paramErr;
        // The earlier extensions are already lowered, so "TXT" after "txt" is caught.
        for (std::size_t j = 0; j < i; ++j)
            if (checked.documentTypes[j].extension == d.extension) return paramErr;
    }
    Current() = std::move(checked);
    return noErr;
}

// The reference is to the live set and shows whatever is installed later.
const SApplicationFacts& ApplicationFacts() { return Current(); }

OSType DocumentTypeForExtension(std::string_view extension)
{
    const std::string ext = Lower(extension);
    for (const SDocumentType& d : Current().documentTypes)
        if (d.extension == ext) return d.type;
    return 0;
}

}  // namespace files
