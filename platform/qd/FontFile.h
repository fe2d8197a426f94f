#pragma once
// One face of a font file as a document embeds it: its licence, names and metrics, the subset of
// the glyphs a document drew, and glyph outlines for fonts that may not be embedded.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MacTypes.h"

namespace qd {

class FontFile {
public:
    FontFile(const std::string& path, unsigned index);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The face opened and has glyphs.
    bool Ready() const;
    // The OS/2 embedding permissions allow a subset in a document: not restricted licence
    // embedding and not bitmap embedding only. No permissions: installable.
    bool Embeddable() const;
    // The PostScript name in letters, digits and hyphens ("Font" when it has none).
    std::string PostScriptName() const;
    // In thousandths of the em.
    double Ascent() const;
    double Descent() const;  // below the baseline: negative
    double Advance(UInt32 glyph) const;
    // The font file reduced to the glyphs, each keeping its id; empty when that fails.
    std::string Subset(const std::vector<UInt32>& glyphs) const;

    // A glyph's outline in ems, y upwards from its origin.
    class OutlineSink {
    public:
        virtual ~OutlineSink() = default;
        virtual void MoveTo(double x, double y) = 0;
        virtual void LineTo(double x, double y) = 0;
        virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    };
    // False when the glyph has no outline.
    bool Outline(UInt32 glyph, OutlineSink& sink) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace qd
