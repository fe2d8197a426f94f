/*
 * Compiles resource source text and compares the resulting bytes with layouts written out by hand,
 * then follows the same resources through dumps, files and drawing. Most tests work in memory:
 * source goes into a resfile::Map, and Data picks one resource out of it by type and ID. Others
 * run the command-line tool and read its output back through the Resource Manager calls, or draw
 * an encoded picture and compare pixels. Much of it rests on one sample source, so a change to
 * that fixture shifts the expected numbers in several tests. The image encoder is shared state,
 * and the test that replaces it has to put it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/rescomp/Encoders.h"
#include "tools/rescomp/Rescomp.h"
#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/PascalString.h"
#include "platform/files/AppleDouble.h"
#include "platform/files/FileSystem.h"
#include "platform/framework/ViewResourceFormat.h"
#include "platform/qd/GWorld.h"
#include "platform/qd/Pictures.h"
#include "platform/resources/Resources.h"
#include "tests/support/TestSupport.h"

using testing_support::BinaryDir;
using testing_support::FixturePath;
using testing_support::PStr;
using testing_support::SJ;
using testing_support::TempDir;
using testing_support::ReadAll;

namespace {

// A missing resource is recorded as a failure and yields an empty string, so the calling test
// carries on and may report further mismatches that follow from it.
std::string Data(const resfile::Map& map, ResType type, SInt16 id)
{
    for (const auto& r : map.resources)
        if (r.type == type && r.id == id) return r.data;
    ADD_FAILURE() << "missing resource " << id;
    return std::string();
}

// Wraps the fields in a complete resource, so "int8 -1" is compiled as resource 'test' 1 {int8
// -1}, and returns the bytes of that resource only.
std::string Compiled(const std::string& body, ResType type = 'test', SInt16 id = 1)
{
    // The fifth byte stays zero and ends the string after the four characters of the type.
    char t[5] = {};
    endian::WriteBE32(t, type);
    resfile::Map map;
    rescomp::Compile("resource '" + std::string(t) + "' " + std::to_string(id) + " {" + body + "}", "t.r", map);
    return Data(map, type, id);
}

// Taking ints lets the tables write values such as 0xFF directly, without a narrowing error in the
// braces; each is cut down to one byte.
std::string Bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b) s += static_cast<char>(x);
    return s;
}

// Compiles the sample afresh on each call, so a test can change its map freely, and an encoder set
// beforehand takes effect.
resfile::Map Sample()
{
    resfile::Map map;
    rescomp::CompileFile(FixturePath("files/sample.r"), map);
    return map;
}

TEST(Rescomp, TypedFieldsEncodeBigEndian)
{
    // The padded cases are worth tracing. The pstring of 4 is four bytes in all, so "ab" becomes
    // its length 2, two letters and one zero. After one uint8, align 4 adds three zeros, and fill
    // 2 7 then writes the value 7 twice. The cstring case gives its length explicitly because the
    // expected bytes contain a zero.
    struct Case {
        const char* source;
        std::string bytes;
    } cases[] = {
        {"int8 -1 uint8 255", Bytes({0xFF, 0xFF})},
        {"int16 -2 uint16 0x1234", Bytes({0xFF, 0xFE, 0x12, 0x34})},
        {"int32 -3 uint32 4000000000", Bytes({0xFF, 0xFF, 0xFF, 0xFD, 0xEE, 0x6B, 0x28, 0x00})},
        {"int64 1", Bytes({0, 0, 0, 0, 0, 0, 0, 1})},
        {"bool true bool 0", Bytes({1, 0})},
        {"ostype 'QMAD'", "QMAD"},
        {"pstring \"ab\"", Bytes({2, 'a', 'b'})},
        {"pstring 4 \"ab\"", Bytes({2, 'a', 'b', 0})},
        {"pstring \"山\"", "\x02" + SJ("山")},
        {"cstring \"ab\" text \"cd\"", std::string("ab\0cd", 5)},
        {"hex \"00 ff 1A\"", Bytes({0, 0xFF, 0x1A})},
        {"rect 1 2 3 4", Bytes({0, 1, 0, 2, 0, 3, 0, 4})},
        {"point -1 2", Bytes({0xFF, 0xFF, 0, 2})},
        {"rgb 0xFFFF 0 1", Bytes({0xFF, 0xFF, 0, 0, 0, 1})},
        {"uint8 1 align 4 fill 2 7", Bytes({1, 0, 0, 0, 7, 7})},
        {"text \"\\x82\\xA0\\r\"", Bytes({0x82, 0xA0, 0x0D})},
    };
    for (const auto& c : cases) EXPECT_EQ(Compiled(c.source), c.bytes) << c.source;
}

TEST(Rescomp, MistakesAreReportedWithTheirLine)
{
    // The message is only a part of the expected error text. Where it begins with t.r:2, the
    // source has a line break before the mistake, so the line count is tested too.
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"resource 'test' 1 {\n uint8 256 }", "t.r:2: uint8 256 is out of range"},
        {"resource 'test' 1 {\n int16 }", "t.r:2: expected a number"},
        {"resource 'tes' 1 { }", "exactly four bytes"},
        {"resource 'test' 1 { pstring 3 \"abcd\" }", "does not fit"},
        {"resource 'test' 1 { hex \"abc\" }", "odd number"},
        {"resource 'test' 1 { }\nresource 'test' 1 { }", "t.r:2: resource 'test' 1 is defined twice"},
        {"resource 'test' 1 { text \"\xF0\x9F\x98\x80\" }", "Shift-JIS"},
        {"resource 'test' 1 { \"open", "unterminated string"},
        {"resource 'CURS' 1 { image { \"#\" } }", "16 characters"},
        {"resource 'PICT' 1 { png \"no-such.png\" }", "not a readable PNG"},
        {"resource 'test' 1 { bogus 1 }", "expected a typed field"},
        {"resource 'PPob' 1 { object 'view' { children { } int8 1 } }", "before its children"},
    };
    for (const auto& c : cases) {
        resfile::Map map;
        try {
            rescomp::Compile(c.source, "t.r", map);
            // Reached only if the compiler accepted the mistake. The failure does not stop the
            // loop, so the remaining cases are still tried.
            ADD_FAILURE() << "no error for " << c.source;
        } catch (const rescomp::CompileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(Rescomp, MenuShortcutModifiersGoIntoAnXmnuBesideTheMenu)
{
    resfile::Map map;
    rescomp::Compile("resource 'MENU' 129 { title \"File\" item \"Save\" key \"S\" separator "
                     "item \"Save As\" key \"S\" shift item \"Export\" key \"E\" option shift }\n"
                     "resource 'MENU' 130 { title \"Edit\" item \"Undo\" key \"Z\" }",
                     "t.r", map);
    // The count 2 comes first, then an entry for each item with modifiers. The separator is
    // numbered too, so "Save As" is item 3 and "Export" is item 4. Shift is stored as 1, and
    // option with shift as 3.
    EXPECT_EQ(Data(map, 'xmnu', 129), Bytes({0, 2, 0, 3, 1, 0, 0, 4, 3, 0}));
    for (const auto& r : map.resources) EXPECT_FALSE(r.type == 'xmnu' && r.id == 130) << "no modifiers, no 'xmnu'";
    // Modifiers need a shortcut to modify: an item without a key, or one that opens a submenu,
    // must be refused.
    for (const char* bad : {"item \"x\" shift", "item \"x\" submenu 3 shift"}) {
        resfile::Map m;
        EXPECT_THROW(rescomp::Compile(std::string("resource 'MENU' 1 { title \"t\" ") + bad + " }", "t.r", m),
                     rescomp::CompileError)
            << bad;
    }
}

TEST(Rescomp, StandardTypesHaveTheirStandardLayouts)
{
    resfile::Map map = Sample();
    std::string strs = Data(map, 'STR#', 128);
    // A count of 4 strings in two bytes, then the first string's length 20 and its text: 2 + 1 +
    // 20 makes the 23 bytes compared.
    EXPECT_EQ(strs.substr(0, 23), Bytes({0, 4, 20}) + "Quellmarin Resources");
    // Pascal lengths count Shift-JIS bytes: six double-byte characters give 12, which is 0x0C.
    EXPECT_EQ(Data(map, 'STR ', 200), "\x0C" + SJ("年賀状ソフト"));
    EXPECT_EQ(Data(map, 'TEXT', 128), "First line\r" + SJ("二行目"));
    // Two rectangles follow the count. 0xFFFB is -5 as a signed 16-bit number, so negative
    // coordinates are covered as well.
    EXPECT_EQ(Data(map, 'RCT#', 3000), Bytes({0, 2, 0, 10, 0, 20, 0, 110, 0, 220, 0xFF, 0xFB, 0, 0, 0, 5, 0, 10}));
    EXPECT_EQ(Data(map, 'Txtr', 130), Bytes({0, 12, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 11}) + "IPAexGothic");
    EXPECT_EQ(Data(map, 'MBAR', 128), Bytes({0, 2, 0, 128, 0, 129}));

    // MENU: ID, width, height, proc, filler, enable flags (menu and item 1), title, items, 0.
    std::string menu = Data(map, 'MENU', 128);
    EXPECT_EQ(menu.substr(0, 14), Bytes({0, 128, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    std::string title = SJ("ファイル");
    // The title's length byte counts bytes, so four double-byte characters are stored as 8.
    EXPECT_EQ(menu.substr(14, 1 + title.size()), static_cast<char>(title.size()) + title);
    EXPECT_EQ(menu.back(), '\0');

    // ALRT with its item list under the same ID.
    EXPECT_EQ(Data(map, 'ALRT', 257), Bytes({0, 40, 0, 40, 0, 150, 1, 0x90, 1, 1, 0x55, 0x55}));
    std::string ditl = Data(map, 'DITL', 257);
    // The item count is stored less one, so 2 means three items.
    EXPECT_EQ(ditl.substr(0, 2), Bytes({0, 2}));
    // Four zero bytes are reserved for a handle, then come the rectangle 80, 310, 100, 370, the
    // item type 4, and the title with its length.
    EXPECT_EQ(ditl.substr(2, 16), Bytes({0, 0, 0, 0, 0, 80, 1, 54, 0, 100, 1, 114, 4, 2, 'O', 'K'}));
    EXPECT_EQ(ditl.substr(ditl.size() - 4), Bytes({0xA0, 2, 0, 0}));  // disabled icon 0

    std::string curs = Data(map, 'CURS', 128);
    // 32 bytes of image, 32 of mask and 4 for the hot spot.
    ASSERT_EQ(curs.size(), 68u);
    EXPECT_EQ(curs.substr(0, 4), Bytes({0x80, 0, 0x40, 0}));
    EXPECT_EQ(curs.substr(0, 32), curs.substr(32, 32));  // the mask defaults to the image

    std::string clut = Data(map, 'clut', 72);
    // An 8-byte header is followed by 256 entries of 8 bytes, each an index and three 16-bit
    // colours. The header holds the number of entries less one, hence 255.
    ASSERT_EQ(clut.size(), 8u + 256 * 8);
    EXPECT_EQ(clut.substr(6, 2), Bytes({0, 255}));
    EXPECT_EQ(clut.substr(8, 8), Bytes({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));  // white first
    EXPECT_EQ(clut.substr(clut.size() - 8), Bytes({0, 255, 0, 0, 0, 0, 0, 0}));     // black last
    std::string gray = Data(map, 'clut', 0x5457);
    EXPECT_EQ(gray.substr(8, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0}));  // index 0 black

    // The view resource is what the framework's reader accepts.
    std::string ppob = Data(map, 'PPob', 1500);
    // Parsing with the framework's reader checks the two sides against each other, so a change to
    // the view format has to be made in both.
    auto objects = vres::ParseViewResource(reinterpret_cast<const UInt8*>(ppob.data()), static_cast<UInt32>(ppob.size()));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].classID, ClassIDT('wind'));
    ASSERT_EQ(objects[0].subObjects.size(), 2u);
    EXPECT_EQ(objects[0].subObjects[0].classID, ClassIDT('pict'));
    EXPECT_EQ(objects[0].subObjects[0].userClassID, ClassIDT('CPic'));
    EXPECT_EQ(objects[0].subObjects[0].dataLength, 30u + 25 + 2);

    std::string sender = Data(map, 'Sndr', 1001);
    // The terms follow the fields of the template one by one and add up to 2349 bytes, so a
    // changed field shows up as a changed total.
    EXPECT_EQ(sender.size(), 2304u + 1 + (1 + 2 + 2 + 4 + 4 + 8) + (4 + 2 + 1 + 4 + 4 + 6) + 1 + 1);  // ... align 4, bool
    // The string starts at byte 256. Seven double-byte characters give it a length byte of 14.
    EXPECT_EQ(sender.substr(256, 1 + SJ("東京都千代田区").size()), static_cast<char>(SJ("東京都千代田区").size()) + SJ("東京都千代田区"));
}

TEST(Rescomp, ImagesBecomePicturesAndColourIcons)
{
    resfile::Map map = Sample();
    std::string pict = Data(map, 'PICT', 4100);
    ASSERT_GT(pict.size(), 40u);
    // The size field has 16 bits, so only the low part of the length is compared.
    EXPECT_EQ(endian::ReadBE16(pict.data()), static_cast<UInt16>(pict.size()));
    EXPECT_EQ(pict.substr(2, 8), Bytes({0, 0, 0, 0, 0, 3, 0, 4}));  // frame 4 x 3
    EXPECT_EQ(pict.substr(10, 4), Bytes({0, 0x11, 2, 0xFF}));      // version 2
    EXPECT_EQ(pict.substr(pict.size() - 2), Bytes({0, 0xFF}));
    EXPECT_NE(pict.find(Bytes({0, 0x9A, 0, 0, 0, 0xFF})), std::string::npos);  // a direct pixel copy

    // A row of 8 or more bytes is packed per component; unpacking gives the pixels back.
    std::vector<UInt8> row = {1, 1, 1, 1, 2, 3, 4, 4, 4, 9};
    std::string packed = rescomp::PackBits(row.data(), row.size());
    std::vector<UInt8> unpacked;
    for (std::size_t i = 0; i < packed.size();) {
        // A count from 0 up is followed by count + 1 literal bytes. A negative one repeats the
        // next byte 1 - n times, so -3 followed by 1 stands for four 1s.
        SInt8 n = static_cast<SInt8>(packed[i++]);
        if (n >= 0) {
            for (int k = 0; k <= n; ++k) unpacked.push_back(static_cast<UInt8>(packed[i++]));
        } else {
            for (int k = 0; k < 1 - n; ++k) unpacked.push_back(static_cast<UInt8>(packed[i]));
            ++i;
        }
    }
    EXPECT_EQ(unpacked, row);

    // 'cicn': pixel map, mask and bitmap headers, then mask, bits, colours and pixels.
    std::string cicn = Data(map, 'cicn', 300);
    ASSERT_GT(cicn.size(), 82u);
    // The top bit marks the row length as that of a pixel map, and the rest is the 4 bytes of a
    // row.
    EXPECT_EQ(endian::ReadBE16(cicn.data() + 4), 0x8004);  // 8-bit rows of 4 bytes
    EXPECT_EQ(endian::ReadBE16(cicn.data() + 32), 8);      // pixel size
    EXPECT_EQ(endian::ReadBE16(cicn.data() + 54), 2);      // mask rows of 2 bytes
    // Each mask row is two bytes with the leftmost pixel in the top bit. 0xE0 keeps the first
    // three of the four pixels, 0xF0 all four and 0x70 the last three.
    std::string mask = cicn.substr(82, 6);
    EXPECT_EQ(mask, Bytes({0xE0, 0, 0xF0, 0, 0x70, 0}));  // the transparent pixels are out
    // The colour table starts after the 82 header bytes, 6 of mask and 6 of bits. Its entry count,
    // stored less one, is at offset 6 within it.
    SInt16 colours = static_cast<SInt16>(endian::ReadBE16(cicn.data() + 82 + 12 + 6)) + 1;
    EXPECT_EQ(colours, 5);  // red, green, blue, white (transparent on white) and black
    // Headers, mask and bits, the colour table header, five entries of 8 bytes, and three rows of
    // 4 pixels: 154 bytes.
    EXPECT_EQ(cicn.size(), 82u + 12 + 8 + 8 * 5 + 12);

    // The picture encoder can be replaced.
    rescomp::SetImageEncoder('PICT', [](const rescomp::Image& i) { return std::string("w=") + std::to_string(i.width); });
    EXPECT_EQ(Data(Sample(), 'PICT', 4100), "w=4");
    // The encoder stays set for the whole process, so without this the later tests in the same run
    // would get "w=" strings instead of pictures.
    rescomp::SetImageEncoder('PICT', rescomp::EncodePICT);
}

TEST(Rescomp, DumpCompilesBackToTheSameResources)
{
    resfile::Map map = Sample();
    std::string source = rescomp::Dump(map);
    // These searches pin the readable notation. The round trip below would also succeed if the
    // dump wrote nothing but hex.
    EXPECT_NE(source.find("resource 'STR#' 128 name \"Start-up\" purgeable {"), std::string::npos);
    EXPECT_NE(source.find("\"Quellmarin 設定\""), std::string::npos);
    EXPECT_NE(source.find("item \"終了\" key \"Q\" disabled"), std::string::npos);
    EXPECT_NE(source.find("object 'CPic' as 'pict' {"), std::string::npos);
    resfile::Map again;
    rescomp::Compile(source, "dump.r", again);
    // This has to stop the test on a mismatch, because the loop indexes both lists by the same
    // position.
    ASSERT_EQ(again.resources.size(), map.resources.size());
    for (std::size_t i = 0; i < map.resources.size(); ++i) {
        EXPECT_EQ(again.resources[i].type, map.resources[i].type);
        EXPECT_EQ(again.resources[i].id, map.resources[i].id);
        EXPECT_EQ(again.resources[i].name, map.resources[i].name);
        EXPECT_EQ(again.resources[i].attributes, map.resources[i].attributes);
        EXPECT_EQ(again.resources[i].data, map.resources[i].data) << i;
    }

    // Anything, even bytes no shorthand describes, comes back whole.
    resfile::Map odd;
    // The first claims nine strings but holds a single length byte, the second is far too short
    // for a menu and has half a double-byte character as its name, and the third has unprintable
    // type bytes, a negative ID and no data.
    odd.resources = {{'STR#', 5, false, "", 0, Bytes({0, 9, 1})}, {'MENU', 1, true, "\x82", 0, "x"}, {'\x01\x02zz', -3, false, "", 0, ""}};
    resfile::Map back;
    rescomp::Compile(rescomp::Dump(odd), "dump.r", back);
    ASSERT_EQ(back.resources.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.resources[i].data, odd.resources[i].data);
        EXPECT_EQ(back.resources[i].name, odd.resources[i].name);
        EXPECT_EQ(back.resources[i].type, odd.resources[i].type);
    }
}

TEST(Rescomp, CompiledFileIsReadChangedWrittenAndReadAgain)
{
    TempDir dir;
    std::string out = dir / "Quellmarin Resources";
    std::string tool = BinaryDir() + "/tools/bin/rescomp";
    // The paths are quoted for the shell because the output file's name contains a space.
    ASSERT_EQ(std::system(("'" + tool + "' -o '" + out + "' '" + FixturePath("files/sample.r") + "'").c_str()), 0);
    // The data fork stays empty: the tool puts everything into the resource fork.
    EXPECT_EQ(ReadAll(out), "");

    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(0, files::FolderIDForPath(dir.path()), PStr("Quellmarin Resources"), &spec), noErr);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
    EXPECT_EQ(info.fdType, OSType('rsrc'));
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdWrPerm);
    ASSERT_NE(ref, kResFileNotOpened) << ResError();
    Str255 s;
    GetIndString(s, 128, 2);
    EXPECT_EQ(pstr::ToStd(s), SJ("Quellmarin 設定"));
    Handle h = Get1Resource('STR ', 200);
    ASSERT_NE(h, nullptr);
    SetHandleSize(h, 3);
    // The handle is dereferenced only after the resize, since the block may have moved. The new
    // content is the length byte 2 and two letters, three bytes in all.
    std::memcpy(*h, "\x02OK", 3);
    // Without this mark the altered bytes would stay in memory and closing the file would not
    // write them.
    ChangedResource(h);
    Handle added = NewHandle(2);
    std::memcpy(*added, "hi", 2);
    // From here on the handle belongs to the resource file, so the test does not dispose of it.
    AddResource(added, 'TEXT', 129, PStr("added"));
    CloseResFile(ref);
    ASSERT_EQ(ResError(), noErr);

    ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened);
    // Closing the file released the old handle, so the resource is fetched again, this time from
    // what was written to disk.
    h = Get1Resource('STR ', 200);
    EXPECT_EQ(std::string(*h, 3), "\x02OK");
    EXPECT_NE(Get1NamedResource('TEXT', PStr("added")), nullptr);
    GetIndString(s, 128, 4);
    EXPECT_EQ(pstr::ToStd(s), "raw \x82\xA0 byte and \"quotes\"");
    CloseResFile(ref);

    // The dump reads the resource fork and prints every resource.
    std::string dumpFile = dir / "dump.r";
    ASSERT_EQ(std::system(("'" + tool + "' --dump '" + out + "' > '" + dumpFile + "'").c_str()), 0);
    std::string dumped = ReadAll(dumpFile);
    EXPECT_NE(dumped.find("resource 'TEXT' 129 name \"added\""), std::string::npos);
    EXPECT_NE(dumped.find("resource 'STR ' 200 {\n    \"OK\"\n}"), std::string::npos);
    // A file that does not exist must give a nonzero exit status; the tool's message is discarded
    // to keep the test output readable.
    EXPECT_NE(std::system(("'" + tool + "' --dump '" + dir / "nothing" + "' 2>/dev/null").c_str()), 0);
}

}  // namespace

namespace {

// The pictures the compiler makes are what QuickDraw's own reader draws.
TEST(Rescomp, PicturesDrawBackWithQuickDraw)
{
    // At 4 bytes a pixel the rows are 4, 20 and 280 bytes long. Rows under 8 bytes are not packed,
    // and rows over 250 store their packed length in a word instead of a byte.
    for (UInt32 width : {1u, 5u, 70u}) {  // unpacked rows, byte counts, word counts
        rescomp::Image image;
        image.width = width;
        image.height = 3;
        for (UInt32 y = 0; y < image.height; ++y)
            for (UInt32 x = 0; x < width; ++x) {
                // The colours differ by column and row, so swapped channels or shifted rows show
                // up. The largest values, 69 * 3 = 207 and 2 * 80 = 160, fit in a byte. Only the
                // pixel at column 0, row 1 is transparent.
                UInt8 px[4] = {static_cast<UInt8>(x * 3), static_cast<UInt8>(y * 80), static_cast<UInt8>(x % 2 ? 255 : 0),
                               static_cast<UInt8>(x == 0 && y == 1 ? 0 : 255)};
                image.rgba.insert(image.rgba.end(), px, px + 4);
            }
        std::string bytes = rescomp::EncodePICT(image);
        PicHandle pic = reinterpret_cast<PicHandle>(NewHandle(static_cast<Size>(bytes.size())));
        std::memcpy(*reinterpret_cast<Handle>(pic), bytes.data(), bytes.size());
        ASSERT_EQ(qd::CheckPicture(pic), noErr) << width;

        Rect bounds{0, 0, 3, static_cast<SInt16>(width)};
        GWorldPtr world = nullptr;
        ASSERT_EQ(NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0), noErr);
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        // The drawing goes to the current port, so the new world is selected first and the old
        // port is put back before the world is disposed of.
        SetGWorld(world, nullptr);
        EXPECT_EQ(qd::DrawPictureChecked(pic, &bounds), noErr);
        SetGWorld(savedPort, savedDevice);
        PixMapHandle pm = GetGWorldPixMap(world);
        const UInt8* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
        SInt32 rowBytes = GetPixRowBytes(pm);
        for (UInt32 y = 0; y < 3; ++y)
            for (UInt32 x = 0; x < width; ++x) {
                // Rows are stepped by the world's own row length, which may be larger than width *
                // 4. Byte 0 of a pixel is unused, so the colours start at byte 1.
                const UInt8* got = base + y * static_cast<UInt32>(rowBytes) + x * 4;  // x, R, G, B
                const UInt8* want = &image.rgba[(y * width + x) * 4];
                // A picture has no alpha here, so a transparent pixel is expected as white,
                // whatever colour the source gave it.
                bool clear = want[3] == 0;
                EXPECT_EQ(got[1], clear ? 255 : want[0]) << width << ": " << x << "," << y;
                EXPECT_EQ(got[2], clear ? 255 : want[1]) << width << ": " << x << "," << y;
                EXPECT_EQ(got[3], clear ? 255 : want[2]) << width << ": " << x << "," << y;
            }
        // The world goes only after its pixels have been compared, because base points into its
        // memory.
        DisposeGWorld(world);
        DisposeHandle(reinterpret_cast<Handle>(pic));
    }
}

}  // namespace

namespace {

TEST(Rescomp, TheBuildCompilesResourcesIntoAResourceFork)
{
    FSSpec spec;
    // The path comes from the build as a macro, so this reads the file the build made rather than
    // compiling the sample again.
    ASSERT_EQ(files::FSSpecFromPath(QM_SAMPLE_RESOURCES, &spec), noErr);
    ResFileRefNum ref = FSpOpenResFile(&spec, fsRdPerm);
    ASSERT_NE(ref, kResFileNotOpened) << ResError();
    Str255 s;
    // String indexes start at 1, so this is the first entry of the list.
    GetIndString(s, 128, 1);
    EXPECT_EQ(pstr::ToStd(s), "Quellmarin Resources");
    EXPECT_NE(Get1Resource('PPob', 1500), nullptr);
    CloseResFile(ref);
}

}  // namespace
