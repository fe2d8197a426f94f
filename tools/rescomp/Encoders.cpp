/*
 * Turns RGBA images into the bytes of Macintosh picture and colour icon resources, and reads such
 * images from PNG files. An image goes to EncodeImage, which looks the type up in a shared,
 * replaceable encoder table and throws CompileError when it finds none. Both built-in encoders
 * check the size first, blend transparency onto white and append big-endian fields to a growing
 * string in the order of the format. Picture rows go through PackBits; icons get a colour table of
 * their own or the system one.
 */
#include "tools/rescomp/Encoders.h"

#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Endian.h"
#include "platform/qd/PNGCodec.h"

namespace rescomp {
namespace {

// Grows a resource's bytes field by field. The argument's type sets how many bytes are written, so
// the casts at the call sites are part of the format: BE(UInt16(0)) adds two bytes, BE(UInt32(0))
// four.
class Out {
public:
    std::string bytes;
    template <typename T>
    void BE(T v)
    {
        char buf[sizeof(T)];
        endian::WriteBE(buf, v);
        bytes.append(buf, sizeof(T));
    }
    // Takes the height before the width, since a rectangle is written as top, left, bottom, right.
    void Rect(UInt32 h, UInt32 w)
    {
        BE(SInt16(0));
        BE(SInt16(0));
        BE(static_cast<SInt16>(h));
        BE(static_cast<SInt16>(w));
    }
};

std::map<ResType, ImageEncoder>& Encoders()
{
    // Built on first use, so SetImageEncoder also works from another file's static initialiser.
    static std::map<ResType, ImageEncoder> e = {{'PICT', EncodePICT}, {'cicn', EncodeCicn}};
    return e;
}

void CheckSize(const Image& image, UInt32 limit)
{
    if (image.width == 0 || image.height == 0 || image.width > limit || image.height > limit)
        throw CompileError("image size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                           " is out of range");
}

// A pixel composited on white.
void OnWhite(const Image& image, std::size_t i, UInt8 rgb[3])
{
    // Rounds down: a black component at alpha 128 gives 255 * 127 / 255 = 127. Alpha 0 gives white
    // whatever colour the pixel holds.
    const UInt8* p = &image.rgba[i * 4];
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<UInt8>((p[c] * p[3] + 255 * (255 - p[3])) / 255);
}

}  // namespace

void SetImageEncoder(ResType type, ImageEncoder encoder) { Encoders()[type] = std::move(encoder); }

std::string EncodeImage(ResType type, const Image& image)
{
    auto it = Encoders().find(type);
    if (it == Encoders().end() || !it->second) throw CompileError("no image encoder for this resource type");
    return it->second(image);
}

// Entry i holds index i: 215 cube colours from white at 0 up to 214, ramps of ten for red, green,
// blue and grey at 215 to 254, and black at 255. The cube's own black is skipped so that black can
// come last.
const std::vector<std::array<UInt16, 4>>& SystemPalette8()
{
    static const std::vector<std::array<UInt16, 4>> table = [] {
        std::vector<std::array<UInt16, 4>> t;
        const UInt16 cube[6] = {0xFFFF, 0xCCCC, 0x9999, 0x6666, 0x3333, 0x0000};
        for (UInt16 r : cube)
            for (UInt16 g : cube)
                for (UInt16 b : cube)
                    if (r || g || b) t.push_back({static_cast<UInt16>(t.size()), r, g, b});
        const UInt16 ramp[10] = {0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111};
        for (int channel = 0; channel < 4; ++channel)
            for (UInt16 v : ramp) {
                UInt16 r = channel == 0 || channel == 3 ? v : 0;
                UInt16 g = channel == 1 || channel == 3 ? v : 0;
                UInt16 b = channel == 2 || channel == 3 ? v : 0;
                t.push_back({static_cast<UInt16>(t.size()), r, g, b});
            }
        t.push_back({255, 0, 0, 0});
        return t;
    }();
    return table;
}

Image ReadPNG(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string message = "cannot be opened";
    qd::PNGInfo info;
    // The preset message stands when the file did not open, because ReadPNGInfo is then not
    // called. Reading the header first lets the size limit apply before the pixels are decoded.
    if (!in.is_open() || !qd::ReadPNGInfo(bytes.data(), bytes.size(), info, &message))
        throw CompileError(path + ": not a readable PNG file (" + message + ")");
    if (info.width > qd::kMaxPNGSide || info.height > qd::kMaxPNGSide) throw CompileError(path + ": image too large");
    qd::PNGImage png;
    if (!qd::DecodePNG(bytes.data(), bytes.size(), qd::PNGLayout::RGBA, png, &message))
        throw CompileError(path + ": " + message);
    Image image;
    image.width = png.width;
    image.height = png.height;
    image.rgba = std::move(png.pixels);
    return image;
}

// Writes three or more equal bytes as a count of 1 - run and the byte, and the rest as n - 1
// followed by n literal bytes: AAAB becomes FE 'A' 00 'B'. Both kinds stop at 128 bytes, which
// keeps the counts within -127 to -2 and 0 to 127.
std::string PackBits(const UInt8* data, std::size_t size)
{
    std::string out;
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i]) ++run;
        if (run >= 3) {
            out += static_cast<char>(static_cast<SInt8>(1 - static_cast<int>(run)));
            out += static_cast<char>(data[i]);
            i += run;
            continue;
        }
        std::size_t start = i, n = 0;
        while (i < size && n < 128) {
            // Three equal bytes end the literal, while a pair stays in it. The first pass cannot
            // break here, because run was below 3, so n is at least 1 and n - 1 does not wrap.
            if (i + 2 < size && data[i] == data[i + 1] && data[i] == data[i + 2]) break;
            ++i;
            ++n;
        }
        out += static_cast<char>(n - 1);
        out.append(reinterpret_cast<const char*>(data + start), n);
    }
    return out;
}

std::string EncodePICT(const Image& image)
{
    CheckSize(image, 4095);  // row bytes must stay below 0x4000
    const UInt32 w = image.width, h = image.height;
    // At the limit this is 4095 * 4 = 16380, or 0x3FFC. That leaves the high bit free, which is
    // set further down to mark a pixel map.
    const UInt16 rowBytes = static_cast<UInt16>(w * 4);
    Out o;
    o.BE(UInt16(0));  // size: patched below (its low 16 bits)
    o.Rect(h, w);
    o.BE(UInt16(0x0011));
    o.BE(UInt16(0x02FF));
    o.BE(UInt16(0x0C00));
    o.BE(SInt16(-2));
    o.BE(SInt16(0));
    o.BE(UInt32(0x00480000));
    o.BE(UInt32(0x00480000));
    o.Rect(h, w);
    o.BE(UInt32(0));
    o.BE(UInt16(0x001E));
    o.BE(UInt16(0x0001));
    o.BE(UInt16(10));
    o.Rect(h, w);
    o.BE(UInt16(0x009A));
    o.BE(UInt32(0x000000FF));
    o.BE(static_cast<UInt16>(rowBytes | 0x8000));
    o.Rect(h, w);
    o.BE(SInt16(0));       // version
    o.BE(SInt16(4));       // packType: components packed apart
    o.BE(SInt32(0));       // packSize
    o.BE(UInt32(0x00480000));
    o.BE(UInt32(0x00480000));
    o.BE(SInt16(16));      // RGB direct
    o.BE(SInt16(32));
    o.BE(SInt16(3));
    o.BE(SInt16(8));
    o.BE(SInt32(0));
    o.BE(SInt32(0));
    o.BE(SInt32(0));
    o.Rect(h, w);          // source
    o.Rect(h, w);          // destination
    o.BE(SInt16(0));       // srcCopy
    std::vector<UInt8> row(static_cast<std::size_t>(w) * 4);
    for (UInt32 y = 0; y < h; ++y) {
        for (UInt32 x = 0; x < w; ++x) {
            UInt8 rgb[3];
            OnWhite(image, static_cast<std::size_t>(y) * w + x, rgb);
            // Rows under 8 bytes, that is one pixel wide, are stored unpacked as a zero byte, red,
            // green and blue. Wider rows hold a red, a green and a blue plane of w bytes, so that
            // equal neighbours in one component form runs.
            if (rowBytes < 8) {
                row[x * 4] = 0;
                for (int c = 0; c < 3; ++c) row[x * 4 + 1 + static_cast<UInt32>(c)] = rgb[c];
            } else {
                for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(c) * w + x] = rgb[c];
            }
        }
        if (rowBytes < 8) {
            o.bytes.append(reinterpret_cast<const char*>(row.data()), static_cast<std::size_t>(w) * 4);
            continue;
        }
        std::string packed = PackBits(row.data(), static_cast<std::size_t>(w) * 3);
        // At 62 pixels rowBytes is 248, and the 186 plane bytes pack to at most 188, which fits
        // the one-byte count. From 63 pixels on the count takes two bytes.
        if (rowBytes > 250) o.BE(static_cast<UInt16>(packed.size()));
        else o.BE(static_cast<UInt8>(packed.size()));
        o.bytes += packed;
    }
    // Opcodes of a version 2 picture start on even offsets, so the end opcode may need a pad byte
    // before it.
    if (o.bytes.size() % 2) o.bytes += '\0';
    o.BE(UInt16(0x00FF));
    endian::WriteBE16(o.bytes.data(), static_cast<UInt16>(o.bytes.size()));
    return o.bytes;
}

std::string EncodeCicn(const Image& image)
{
    CheckSize(image, 256);
    const UInt32 w = image.width, h = image.height;
    const std::size_t n = static_cast<std::size_t>(w) * h;

    // The icon's own colours when there are few enough, else the nearest of the standard table.
    std::vector<std::array<UInt16, 4>> table;
    std::map<UInt32, UInt8> index;
    std::vector<UInt8> pixels(n, 0);
    bool tooMany = false;
    // Gives new colours the next free index and stops at the 257th distinct one. The indexes
    // stored so far are then overwritten by the pass over the system table.
    for (std::size_t i = 0; i < n && !tooMany; ++i) {
        UInt8 rgb[3];
        OnWhite(image, i, rgb);
        UInt32 key = (UInt32(rgb[0]) << 16) | (UInt32(rgb[1]) << 8) | rgb[2];
        auto it = index.find(key);
        if (it == index.end()) {
            if (table.size() == 256) {
                tooMany = true;
                break;
            }
            UInt8 at = static_cast<UInt8>(table.size());
            table.push_back({at, static_cast<UInt16>(rgb[0] * 0x101), static_cast<UInt16>(rgb[1] * 0x101),
                             static_cast<UInt16>(rgb[2] * 0x101)});
            it = index.emplace(key, at).first;
        }
        pixels[i] = it->second;
    }
    if (tooMany) {
        table = SystemPalette8();
        for (std::size_t i = 0; i < n; ++i) {
            UInt8 rgb[3];
            OnWhite(image, i, rgb);
            UInt32 best = 0, bestDistance = UINT32_MAX;
            for (const auto& e : table) {
                SInt32 dr = rgb[0] - (e[1] >> 8), dg = rgb[1] - (e[2] >> 8), db = rgb[2] - (e[3] >> 8);
                UInt32 d = static_cast<UInt32>(dr * dr + dg * dg + db * db);
                // On a tie the earlier entry wins.
                if (d < bestDistance) bestDistance = d, best = e[0];
            }
            pixels[i] = static_cast<UInt8>(best);
        }
    }

    // Rows are padded to even lengths: 5 pixels take 6 bytes here, and 17 pixels take 4 bytes in
    // the one-bit maps.
    const UInt16 pixRow = static_cast<UInt16>((w + 1) & ~1u);
    const UInt16 bitRow = static_cast<UInt16>(((w + 15) / 16) * 2);
    std::string mask(static_cast<std::size_t>(bitRow) * h, '\0');
    std::string bits(mask.size(), '\0');
    for (UInt32 y = 0; y < h; ++y)
        for (UInt32 x = 0; x < w; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * w + x;
            const UInt8* p = &image.rgba[i * 4];
            // Mostly transparent pixels stay clear in both maps. The leftmost pixel is the high
            // bit, so x = 10 sets 0x20 in the row's second byte. The darkness test uses the
            // pixel's own colour, not the one blended on white.
            if (p[3] < 128) continue;
            std::size_t at = static_cast<std::size_t>(y) * bitRow + x / 8;
            char bit = static_cast<char>(0x80 >> (x % 8));
            mask[at] |= bit;
            if ((p[0] * 30 + p[1] * 59 + p[2] * 11) / 100 < 128) bits[at] |= bit;
        }

    Out o;
    // Pixel map.
    o.BE(UInt32(0));
    o.BE(static_cast<UInt16>(pixRow | 0x8000));
    o.Rect(h, w);
    o.BE(SInt16(0));
    o.BE(SInt16(0));
    o.BE(SInt32(0));
    o.BE(UInt32(0x00480000));
    o.BE(UInt32(0x00480000));
    o.BE(SInt16(0));
    o.BE(SInt16(8));
    o.BE(SInt16(1));
    o.BE(SInt16(8));
    o.BE(SInt32(0));
    o.BE(SInt32(0));
    o.BE(SInt32(0));
    // Mask and one-bit bitmap headers.
    for (int k = 0; k < 2; ++k) {
        o.BE(UInt32(0));
        o.BE(bitRow);
        o.Rect(h, w);
    }
    o.BE(UInt32(0));  // icon data handle
    o.bytes += mask;
    o.bytes += bits;
    o.BE(SInt32(0));
    o.BE(UInt16(0));
    // Stored as the count less one; there is at least one entry, since CheckSize refuses images
    // without pixels.
    o.BE(static_cast<SInt16>(table.size() - 1));
    for (const auto& e : table)
        for (UInt16 v : e) o.BE(v);
    for (UInt32 y = 0; y < h; ++y) {
        o.bytes.append(reinterpret_cast<const char*>(&pixels[static_cast<std::size_t>(y) * w]), w);
        o.bytes.append(pixRow - w, '\0');
    }
    return o.bytes;
}

}  // namespace rescomp
