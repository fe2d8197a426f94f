#pragma once
// Printed pages compared by their ink: how far the dark pixels of one rendering lie from the
// other's, and the pixels of an image page as the program drew them.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/print/PrintTestSupport.h"

namespace print_test {

struct InkDistance {
    int worst = 0;         // INT_MAX when the other has no ink at all
    int x = -1, y = -1;    // where it is
    size_t inkPixels = 0;  // of the first
};

// Of a's ink from b's; both of one size.
inline InkDistance InkDistanceFrom(const GreyImage& a, const GreyImage& b, int inThreshold = 128)
{
    const int w = b.width, h = b.height;
    // Two passes of the chessboard distance to b's ink.
    const int far = INT_MAX / 2;
    std::vector<int> d(static_cast<size_t>(w) * h);
    const auto at = [&](int x, int y) -> int& { return d[static_cast<size_t>(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = b.at(x, y) < inThreshold ? 0 : far;
            if (v != 0) {
                if (x > 0) v = std::min(v, at(x - 1, y) + 1);
                if (y > 0) {
                    v = std::min(v, at(x, y - 1) + 1);
                    if (x > 0) v = std::min(v, at(x - 1, y - 1) + 1);
                    if (x + 1 < w) v = std::min(v, at(x + 1, y - 1) + 1);
                }
            }
            at(x, y) = v;
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            int v = at(x, y);
            if (x + 1 < w) v = std::min(v, at(x + 1, y) + 1);
            if (y + 1 < h) {
                v = std::min(v, at(x, y + 1) + 1);
                if (x + 1 < w) v = std::min(v, at(x + 1, y + 1) + 1);
                if (x > 0) v = std::min(v, at(x - 1, y + 1) + 1);
            }
            at(x, y) = v;
        }
    InkDistance r;
    for (int y = 0; y < std::min(h, a.height); ++y)
        for (int x = 0; x < std::min(w, a.width); ++x)
            if (a.at(x, y) < inThreshold) {
                ++r.inkPixels;
                const int v = at(x, y) >= far ? INT_MAX : at(x, y);
                if (v > r.worst) {
                    r.worst = v;
                    r.x = x;
                    r.y = y;
                }
            }
    return r;
}

// Where a page's images lie, in pixels at dpi from the sheet's top-left, as the page's content
// places them (the writer turns the page upside down first, so an image stands as `w 0 0 -h x y
// cm` with y its bottom); one list a page.
struct ImagePlacement {
    double left = 0, top = 0, width = 0, height = 0;
};
inline std::vector<std::vector<ImagePlacement>> ImagePlacements(const std::string& pdf, int dpi)
{
    std::vector<std::vector<ImagePlacement>> pages;
    const std::regex content("^    ([0-9]+) 0 R$"), placed("([-0-9.]+) 0 0 -([0-9.]+) ([-0-9.]+) ([-0-9.]+) cm\\s*/\\w+ Do");
    const double k = dpi / 72.0;
    std::istringstream listing(RunCommand("qpdf --show-pages '" + pdf + "' 2>/dev/null"));
    std::string line;
    std::smatch m;
    while (std::getline(listing, line)) {
        if (line.rfind("page ", 0) == 0) pages.emplace_back();
        if (pages.empty() || !std::regex_match(line, m, content)) continue;
        const std::string drawn = RunCommand("qpdf --show-object=" + m[1].str() + " --filtered-stream-data '" + pdf +
                                             "' 2>/dev/null");
        for (std::sregex_iterator i(drawn.begin(), drawn.end(), placed), end; i != end; ++i) {
            const double w = std::stod((*i)[1]), h = std::stod((*i)[2]), x = std::stod((*i)[3]), y = std::stod((*i)[4]);
            pages.back().push_back({x * k, (y - h) * k, w * k, h * k});
        }
    }
    return pages;
}

// An image page as the program drew it, without a renderer's resampling: its one image's own
// pixels where the page puts them, on a white sheet of the given size. Empty when the page
// holds no one image at whole pixels of its own resolution.
inline GreyImage ImagePagePixels(const std::string& pdf, int page, const ImagePlacement& at, int width, int height,
                                 const std::string& workDir)
{
    const std::string base = workDir + "/image";
    RunCommand("pdfimages -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' '" + base +
               "' 2>/dev/null");
    GreyImage own;
    for (const char* ext : {".pgm", ".ppm"}) {
        const std::string path = base + "-000" + ext;
        if (std::filesystem::exists(path)) own = ReadGreyImage(path);
        std::remove(path.c_str());
    }
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 0.01; };
    if (own.width != static_cast<int>(std::lround(at.width)) || own.height != static_cast<int>(std::lround(at.height)) ||
        !whole(at.left) || !whole(at.top))
        return GreyImage{};
    GreyImage sheet{width, height, std::vector<unsigned char>(static_cast<size_t>(width) * height, 255)};
    const int left = static_cast<int>(std::lround(at.left)), top = static_cast<int>(std::lround(at.top));
    for (int y = std::max(0, top); y < std::min(height, top + own.height); ++y)
        for (int x = std::max(0, left); x < std::min(width, left + own.width); ++x)
            sheet.pixels[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(own.at(x - left, y - top));
    return sheet;
}

}  // namespace print_test
