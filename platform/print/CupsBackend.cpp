/*
 * Lists the CUPS queues with their resolutions, looks up the margins of a medium, and submits a
 * finished PDF as a print job. Each query fetches the destination list anew into a scoped holder,
 * so no list is kept between calls. Submitting has a fixed order: create the job, stream its
 * document, and cancel the job again if the document was not taken.
 */
#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/print/PrintBackend.h"

namespace pm::backend {

namespace {

// Owns the destination array for one scope. Pointers from at() and find() lead into that array and
// end with it, so whatever must outlive the holder has to be copied out.
class StDests {
public:
    StDests() { mCount = cupsGetDests2(CUPS_HTTP_DEFAULT, &mDests); }
    ~StDests() { cupsFreeDests(mCount, mDests); }
    StDests(const StDests&) = delete;
    StDests& operator=(const StDests&) = delete;
    int count() const { return mCount; }
    cups_dest_t* at(int i) const { return &mDests[i]; }
    cups_dest_t* find(const std::string& name) const
    {
        return cupsGetDest(name.c_str(), nullptr, mCount, mDests);
    }

private:
    cups_dest_t* mDests = nullptr;
    int mCount = 0;
};

// Adds what the server reports to p. When the details cannot be fetched p stays as it was, and the
// caller's fallback resolutions apply.
void ReadResolutions(cups_dest_t* dest, PrinterDescription& p)
{
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr) return;
    if (ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        for (int i = 0; i < ippGetCount(attr); ++i) {
            int y = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            const int x = ippGetResolution(attr, i, &y, &units);
            double h = x, v = y;
            if (units == IPP_RES_PER_CM) {
                // Dots per centimetre become whole dots per inch: 118 gives 299.72, rounded to
                // 300.
                h = std::round(h * 2.54);
                v = std::round(v * 2.54);
            }
            // Offered as reported: a printer that prints 1200 dpi gets pages drawn at 1200 dpi.
            if (h > 0 && v > 0) p.resolutions.push_back({h, v});
        }
    }
    if (ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(attr, 0, &y, &units);
        if (x > 0 && y > 0 && units == IPP_RES_PER_INCH) p.defaultResolution = {double(x), double(y)};
    }
    cupsFreeDestInfo(info);
}

}  // namespace

std::vector<PrinterDescription> CupsPrinters(const std::vector<PaperSize>&)
{
    std::vector<PrinterDescription> out;
    StDests dests;
    for (int i = 0; i < dests.count(); ++i) {
        cups_dest_t* d = dests.at(i);
        // An instance is a saved set of options for a queue, not another printer.
        if (d->instance != nullptr) continue;
        PrinterDescription p;
        p.id = d->name;
        const char* info = cupsGetOption("printer-info", d->num_options, d->options);
        p.utf8Name = (info && *info) ? info : d->name;
        ReadResolutions(d, p);
        // The job is a PDF: a page drawn at any square resolution up to the printer's best prints.
        double best = 300;
        for (const PMResolution& r : p.resolutions) best = std::max({best, r.hRes, r.vRes});
        // With best starting at 300, 150 and 300 are offered even when the printer reports
        // nothing, while 600 needs a reported value of at least 600. A printer that reports only
        // 1200 x 1200 ends up with 150, 300, 600 and 1200.
        for (double r : {150.0, 300.0, 600.0}) {
            const bool listed = std::any_of(p.resolutions.begin(), p.resolutions.end(),
                                            [&](const PMResolution& x) { return x.hRes == r && x.vRes == r; });
            if (r <= best && !listed) p.resolutions.push_back({r, r});
        }
        // Sorted by dots per square inch, so front() is the coarsest. The list cannot be empty
        // here, because 150 and 300 are in it by now.
        std::sort(p.resolutions.begin(), p.resolutions.end(),
                  [](const PMResolution& a, const PMResolution& b) { return a.hRes * a.vRes < b.hRes * b.vRes; });
        if (p.defaultResolution.hRes <= 0) p.defaultResolution = p.resolutions.front();
        out.push_back(std::move(p));
    }
    return out;
}

// Empty when no plain queue is marked as default. The name is copied into the result before dests
// frees it.
std::string CupsDefaultQueue()
{
    StDests dests;
    for (int i = 0; i < dests.count(); ++i)
        if (dests.at(i)->is_default && dests.at(i)->instance == nullptr) return dests.at(i)->name;
    return {};
}

// The four margins are written only on success, in points; an unknown queue or medium leaves them
// untouched.
bool CupsMargins(const std::string& queue, const std::string& pwgMedia, double& top, double& left, double& bottom,
                 double& right)
{
    StDests dests;
    cups_dest_t* dest = dests.find(queue);
    if (dest == nullptr) return false;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (info == nullptr) return false;
    cups_size_t size{};
    const bool found = cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest, info, pwgMedia.c_str(),
                                              CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
    cupsFreeDestInfo(info);
    if (!found) return false;
    // Hundredths of millimetres.
    const double k = 72.0 / 2540.0;
    // An inch is 2540 units or 72 points, so a margin of 635 becomes 18 points.
    top = size.top * k;
    left = size.left * k;
    bottom = size.bottom * k;
    right = size.right * k;
    return true;
}

namespace {

// Sends the file as the job's one document; false when the server did not take all of it.
bool SendDocument(const std::string& queue, int job, const std::string& pdfPath, const std::string& name)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(pdfPath.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    // The last argument tells the server that no further document follows in this job.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, name.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE)
        return false;
    std::vector<char> buffer(1 << 16);
    bool sent = true;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0 && cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer.data(), n) != HTTP_STATUS_CONTINUE) {
            sent = false;
            break;
        }
        // A short read is either the end of the file or an error, and ferror tells which. A file
        // of exactly 65536 bytes takes a second read of 0 bytes to end, and that one is not sent.
        if (n < buffer.size()) {
            sent = sent && std::ferror(file.get()) == 0;
            break;
        }
    }
    // The request is ended in every case; only a whole document is answered as taken.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str());
    // IPP's success codes run up to this one, including those for ignored or conflicting
    // attributes.
    return sent && finished <= IPP_STATUS_OK_CONFLICTING;
}

}  // namespace

OSStatus CupsSubmit(const std::string& queue, const std::string& pdfPath, const JobOptions& options)
{
    cups_option_t* opts = nullptr;
    int count = 0;
    count = cupsAddOption("media", options.media.c_str(), count, &opts);
    // The page is already the paper's size: nothing may scale or fit it.
    count = cupsAddOption("print-scaling", "none", count, &opts);
    count = cupsAddOption("fit-to-page", "false", count, &opts);
    // A count of 0 is sent as one copy.
    count = cupsAddOption("copies", std::to_string(std::max<UInt32>(1, options.copies)).c_str(), count, &opts);
    // The job and its document are named by the title, not by the spool file.
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), options.title.c_str(), count, opts);
    cupsFreeOptions(count, opts);
    if (job > 0 && SendDocument(queue, job, pdfPath, options.title)) return noErr;
    // Fetched before the cancel request below, which would replace the last error with its own
    // outcome.
    const char* why = cupsLastErrorString();
    std::fprintf(stderr, "printing: the job for \"%s\" was not accepted: %s\n", queue.c_str(), why ? why : "?");
    // Without this the server would keep a job that has no complete document; a job number of 0
    // means none was created.
    if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    return kPMGeneralError;
}

}  // namespace pm::backend
