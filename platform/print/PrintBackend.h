#pragma once
// What the Printing Manager needs of the outside: CUPS queues with their capabilities, job
// submission, and PDF pages of pixel images.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/PdfPage.h"
#include "platform/print/Printing.h"

namespace pm::backend {

// The CUPS queues (empty when no server answers).
std::vector<PrinterDescription> CupsPrinters(const std::vector<PaperSize>& forPaper);
std::string CupsDefaultQueue();
// Margins of one paper on a queue, in points; false when the queue does not say.
bool CupsMargins(const std::string& queue, const std::string& pwgMedia, double& top, double& left, double& bottom,
                 double& right);

struct JobOptions {
    std::string title;
    std::string media;  // PWG media name
    UInt32 copies = 1;
    PMOrientation orientation = kPMPortrait;
};
// Sends the PDF file; noErr, or the failure as a printing error (the message goes to stderr).
OSStatus CupsSubmit(const std::string& queue, const std::string& pdfPath, const JobOptions& options);

// Rows [top, bottom) of a page's pixel map holding anything but white bytes.
struct PageRows {
    SInt32 top = 0, bottom = 0;
};

// A PDF being written, one page at a time, to a sink that takes each piece of bytes in order
// and answers false when it cannot. Each page goes out as soon as it is added: memory does not
// grow with the pages.
class PdfWriter {
public:
    using Sink = std::function<bool(const unsigned char* data, std::size_t size)>;
    explicit PdfWriter(Sink sink);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // One page of widthPts x heightPts points showing the 32-bit pixel map stretched over the
    // rectangle of imageWidth x imageHeight points whose top-left is at (imageLeft, imageTop).
    // ioErr when the sink failed (then and on every later call), memFullErr without memory.
    // touched, when given, receives the rows that are not all white bytes.
    OSStatus AddPage(double widthPts, double heightPts, double imageLeft, double imageTop, double imageWidth,
                     double imageHeight, PixMapHandle pixels, PageRows* touched = nullptr);
    // A vector page of widthPts x heightPts points.
    OSStatus AddPage(double widthPts, double heightPts, const PdfPage& page);
    // Writes the part of a 32-bit pixel map (in its bounds' coordinates) as an image, grey when
    // every pixel of it is, and answers the number by which pages draw it (PdfPage::Image);
    // -1 for a part outside the map, without memory or when the sink failed.
    SInt32 AddImage(PixMapHandle pixels, const Rect& part);
    SInt32 AddImage(const BitMap* pixels, const Rect& part);  // a pixel map as CopyBits takes it
    // The number by which pages draw glyphs of face index of the font file at path: each font is
    // embedded once, at the end, as the subset of the glyphs the pages drew, with the characters
    // they stand for. -1 when the file is not a font or its licence forbids embedding (its
    // glyphs are then drawn as outlines).
    SInt32 UseFont(const std::string& path, unsigned index);
    // Writes the rest; an error of any earlier write shows here.
    OSStatus Finish();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace pm::backend
