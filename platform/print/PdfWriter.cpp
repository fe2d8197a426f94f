#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>

#include "platform/print/PrintBackend.h"
#include "platform/qd/QuickDraw.h"

namespace pm::backend {

struct PdfWriter::Impl {
    Sink sink;
    bool writeFailed = false;
    bool finished = false;
    cairo_surface_t* surface = nullptr;
    bool pages = false;

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<Impl*>(closure);
        if (self->writeFailed || !self->sink(data, length)) {
            self->writeFailed = true;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    void Close()
    {
        if (surface) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        finished = true;
    }
};

PdfWriter::PdfWriter(Sink sink) : mImpl(std::make_unique<Impl>())
{
    mImpl->sink = std::move(sink);
    // The first page's size is set when it is added.
    mImpl->surface = cairo_pdf_surface_create_for_stream(&Impl::Write, mImpl.get(), 1, 1);
}

PdfWriter::~PdfWriter()
{
    mImpl->Close();
}

namespace {

// The smallest rectangle holding every pixel that is not white, in pixel-map coordinates from
// (0, 0); empty when the page is blank. Only those pixels are embedded.
struct Extent {
    SInt32 left = 0, top = 0, right = 0, bottom = 0;
};

Extent InkExtent(const UInt8* base, SInt32 rowBytes, SInt32 width, SInt32 height)
{
    Extent e{width, height, 0, 0};
    for (SInt32 y = 0; y < height; ++y) {
        const UInt8* row = base + static_cast<ptrdiff_t>(y) * rowBytes;
        SInt32 first = -1, last = -1;
        for (SInt32 x = 0; x < width; ++x) {
            const UInt8* p = row + x * 4;
            if ((p[1] & p[2] & p[3]) != 0xFF) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first < 0) continue;
        e.left = std::min(e.left, first);
        e.right = std::max(e.right, last + 1);
        e.top = std::min(e.top, y);
        e.bottom = y + 1;
    }
    if (e.right <= e.left || e.bottom <= e.top) return Extent{};
    return e;
}

}  // namespace

OSStatus PdfWriter::AddPage(double widthPts, double heightPts, double imageLeft, double imageTop, double imageWidth,
                            double imageHeight, PixMapHandle pixels)
{
    if (mImpl->surface == nullptr || cairo_surface_status(mImpl->surface) != CAIRO_STATUS_SUCCESS)
        return kPMGeneralError;
    if (pixels == nullptr || (*pixels)->pixelSize != 32 || widthPts <= 0 || heightPts <= 0 || imageWidth <= 0 ||
        imageHeight <= 0)
        return kPMInvalidParameter;

    const PixMap& pm = **pixels;
    const SInt32 width = pm.bounds.right - pm.bounds.left;
    const SInt32 height = pm.bounds.bottom - pm.bounds.top;
    const SInt32 rowBytes = qd::RowBytesOf(reinterpret_cast<const BitMap*>(&pm));
    const auto* base = reinterpret_cast<const UInt8*>(pm.baseAddr);
    if (width <= 0 || height <= 0 || base == nullptr) return kPMInvalidParameter;

    cairo_pdf_surface_set_size(mImpl->surface, widthPts, heightPts);
    const Extent ink = InkExtent(base, rowBytes, width, height);
    if (ink.right > ink.left) {
        // Our pixels are bytes x, R, G, B; Cairo's are native 32-bit words 0x00RRGGBB.
        const SInt32 w = ink.right - ink.left, h = ink.bottom - ink.top;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(image);
            return memFullErr;
        }
        cairo_surface_flush(image);
        UInt8* dst = cairo_image_surface_get_data(image);
        const int dstStride = cairo_image_surface_get_stride(image);
        for (SInt32 y = 0; y < h; ++y) {
            const UInt8* s = base + static_cast<ptrdiff_t>(y + ink.top) * rowBytes + ink.left * 4;
            auto* d = reinterpret_cast<UInt32*>(dst + static_cast<ptrdiff_t>(y) * dstStride);
            for (SInt32 x = 0; x < w; ++x, s += 4)
                d[x] = (UInt32{s[1]} << 16) | (UInt32{s[2]} << 8) | UInt32{s[3]};
        }
        cairo_surface_mark_dirty(image);

        cairo_t* cr = cairo_create(mImpl->surface);
        cairo_translate(cr, imageLeft, imageTop);
        cairo_scale(cr, imageWidth / width, imageHeight / height);
        cairo_set_source_surface(cr, image, ink.left, ink.top);
        // Printed pixels stay sharp: no smoothing between device pixels.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr, ink.left, ink.top, w, h);
        cairo_fill(cr);
        const cairo_status_t status = cairo_status(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(image);
        if (status != CAIRO_STATUS_SUCCESS) return status == CAIRO_STATUS_NO_MEMORY ? OSStatus{memFullErr} : kPMGeneralError;
    }
    cairo_surface_show_page(mImpl->surface);
    mImpl->pages = true;
    if (mImpl->writeFailed) return ioErr;
    return cairo_surface_status(mImpl->surface) == CAIRO_STATUS_SUCCESS ? OSStatus{noErr} : kPMGeneralError;
}

OSStatus PdfWriter::Finish()
{
    if (mImpl->finished) return kPMGeneralError;
    cairo_status_t status = CAIRO_STATUS_SUCCESS;
    if (mImpl->surface) {
        cairo_surface_finish(mImpl->surface);
        status = cairo_surface_status(mImpl->surface);
    }
    mImpl->Close();
    if (mImpl->writeFailed) return ioErr;
    return status == CAIRO_STATUS_SUCCESS ? OSStatus{noErr} : kPMGeneralError;
}

}  // namespace pm::backend
