/*
 * Gives the tests their text conversion, file access, outside tools and temporary folders. Fixture
 * paths are built on SourceDir(), which, like BinaryDir(), prefers an environment variable to the
 * default set at build time. Failures show in different ways: some helpers throw, others answer
 * false or an empty string.
 */
#include "tests/support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/core/PascalString.h"
#include "platform/text/CP932.h"

namespace testing_support {

std::string SJ(std::string_view utf8)
{
    // Text that cannot be converted stops the test here, before any bytes are made from it.
    if (!cp932::Representable(utf8)) throw std::invalid_argument("test text has no Shift-JIS form");
    return cp932::FromUTF8(utf8);
}

PStr::PStr(std::string_view bytes) { pstr::Assign(s, bytes); }

PStr SJP(std::string_view utf8) { return PStr(SJ(utf8)); }

std::string SourceDir()
{
    const char* env = std::getenv("QM_SOURCE_DIR");
    return env ? env : QM_SOURCE_DIR_DEFAULT;
}

std::string BinaryDir()
{
    const char* env = std::getenv("QM_BINARY_DIR");
    return env ? env : QM_BINARY_DIR_DEFAULT;
}

std::string FixturePath(std::string_view name) { return SourceDir() + "/tests/fixtures/" + std::string(name); }

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool ToolsRequired()
{
    const char* env = std::getenv("QM_REQUIRE_TOOLS");
    return env && std::string_view(env) == "1";
}

std::string ImageMagick()
{
    // The first path that opens wins; with neither present the answer is an empty string.
    for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"}) {
        std::ifstream f(p);
        if (f) return p;
    }
    return {};
}

// Reads a binary PPM (P6, 8-bit) as written by ImageMagick.
bool ReadPPM(const std::string& path, int& w, int& h, std::vector<UInt8>& rgb)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int max = 0;
    // The fgetc takes the single white space after the 255, so the pixels start at the very next
    // byte.
    bool ok = std::fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && max == 255 && std::fgetc(f) != EOF;
    if (ok) {
        // Three bytes a pixel: 4 by 2 needs 24, and a file with fewer is refused.
        rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
        ok = std::fread(rgb.data(), 1, rgb.size(), f) == rgb.size();
    }
    std::fclose(f);
    return ok;
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the path is kept only after it.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary folder");
    mPath = tmpl;
}

TempDir::~TempDir()
{
    // With an error code a failed removal is ignored rather than thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

}  // namespace testing_support
