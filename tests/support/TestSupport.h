#pragma once
// Helpers for tests: Shift-JIS text from UTF-8 literals, Pascal strings, fixture paths.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/MacTypes.h"

namespace testing_support {

// UTF-8 literal -> Shift-JIS (CP932) bytes.
std::string SJ(std::string_view utf8);

// A Str255 holding the given bytes.
struct PStr {
    Str255 s{};
    explicit PStr(std::string_view bytes);
    operator StringPtr() { return s; }
    operator ConstStringPtr() const { return s; }
};
PStr SJP(std::string_view utf8);  // Shift-JIS Pascal string from UTF-8

std::string FixturePath(std::string_view name);  // tests/fixtures/<name>

// A whole file's bytes (empty when it cannot be read), and a file made of the given bytes.
std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);

// Whether the tests must find every tool they use (QM_REQUIRE_TOOLS=1, as CI sets it): there a
// missing tool fails its test, elsewhere the test is skipped.
bool ToolsRequired();

// ImageMagick's convert program, or empty when it is not installed.
std::string ImageMagick();
// Reads a binary PPM (P6, 8-bit), as ImageMagick writes it, into RGB bytes.
bool ReadPPM(const std::string& path, int& w, int& h, std::vector<UInt8>& rgb);
std::string SourceDir();
std::string BinaryDir();

// A fresh private folder removed again when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return mPath; }
    std::string operator/(std::string_view name) const { return mPath + "/" + std::string(name); }

private:
    std::string mPath;
};

}  // namespace testing_support

// Ends a test that cannot run without a tool (ImageMagick, Xvfb, python3...): skipped, or failed
// where ToolsRequired(). Usable in a test body or a fixture's SetUp.
#define QM_NEED_TOOL(available, what)                                                          \
    if (!(available)) {                                                                         \
        if (::testing_support::ToolsRequired()) GTEST_FAIL() << (what) << " (QM_REQUIRE_TOOLS=1)"; \
        GTEST_SKIP() << (what);                                                                 \
    }
