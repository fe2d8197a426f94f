/*
 * Runs the pdfinfo and pdftoppm command-line tools and parses what they print or write, so that
 * tests can judge a PDF by its page sizes and pixels. Exit codes and error text are dropped: a
 * tool that is missing or fails shows up as an empty list or an image of width 0, which callers
 * must check before reading pixels.
 */
#pragma once
// Reading printed PDFs back: page sizes from pdfinfo, pixels from pdftoppm.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace print_test {

inline std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Page sizes in points, one per page, as pdfinfo reports them.
struct PageSize {
    double width = 0, height = 0;
};
inline std::vector<PageSize> PdfPageSizes(const std::string& pdf)
{
    std::vector<PageSize> sizes;
    // The page range makes pdfinfo report a size for each page instead of just the first; pages
    // past 999 are not listed.
    std::istringstream in(RunCommand("pdfinfo -f 1 -l 999 '" + pdf + "' 2>/dev/null"));
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find(" size:");
        // Lines wanted look like "Page    1 size: 283.46 x 419.53 pts"; "Pages:" starts the same
        // way but has no " size:".
        if (line.rfind("Page", 0) != 0 || at == std::string::npos) continue;
        PageSize s;
        if (std::sscanf(line.c_str() + at + 6, "%lf x %lf", &s.width, &s.height) == 2) sizes.push_back(s);
    }
    return sizes;
}

// One page rendered in grey at dpi.
struct GreyImage {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Rows run from the top, 0 is black and 255 white; x and y are not range-checked.
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A grey (P5) or colour (P6, made grey) map of 8-bit samples; empty when it is neither.
inline GreyImage ReadGreyImage(const std::string& path)
{
    GreyImage img;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> img.width >> img.height >> maxval;
    // Skips the single whitespace byte after the header, without which each sample would be read
    // one byte off.
    in.get();
    const int channels = magic == "P5" ? 1 : magic == "P6" ? 3 : 0;
    if (channels == 0 || maxval != 255 || img.width <= 0 || img.height <= 0) return GreyImage{};
    std::vector<unsigned char> samples(static_cast<size_t>(img.width) * img.height * channels);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size()));
    img.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const unsigned char* p = &samples[i * channels];
        // The weights add up to 1000, so white stays 255, while pure red becomes 76.
        img.pixels[i] = channels == 1 ? p[0] : static_cast<unsigned char>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
    }
    return img;
}

inline GreyImage RenderPage(const std::string& pdf, int page, int dpi, const std::string& workDir)
{
    const std::string base = workDir + "/render";
    RunCommand("pdftoppm -gray -singlefile -f " + std::to_string(page) + " -l " + std::to_string(page) + " -r " +
               std::to_string(dpi) + " '" + pdf + "' '" + base + "' 2>/dev/null");
    GreyImage img = ReadGreyImage(base + ".pgm");
    // Removed so that a later render that fails cannot pick up this page's picture.
    std::remove((base + ".pgm").c_str());
    return img;
}

}  // namespace print_test
