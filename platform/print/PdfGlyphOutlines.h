#pragma once
// Glyphs of a font drawn as filled outlines on a vector page: for fonts whose licence forbids
// embedding them in a document.

#include <memory>
#include <string>
#include <vector>

#include "platform/print/PdfPage.h"

namespace pm::backend {

class PdfGlyphOutlines {
public:
    // Face index of the font file at path; Ready() tells whether it opened.
    PdfGlyphOutlines(const std::string& path, unsigned index);
    ~PdfGlyphOutlines();
    PdfGlyphOutlines(const PdfGlyphOutlines&) = delete;
    PdfGlyphOutlines& operator=(const PdfGlyphOutlines&) = delete;

    bool Ready() const;
    // Fills the outlines of the glyphs at size points in the page's fill colour; false when the
    // font is not open (nothing is drawn then).
    bool Draw(PdfPage& page, double size, const std::vector<PdfGlyph>& glyphs);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace pm::backend
