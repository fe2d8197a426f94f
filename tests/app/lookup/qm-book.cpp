// The address file for the end-to-end tests, written and read by the program's own address model:
//   qm-book make FILE N          N records "宛名 k" with addresses and companies
//   qm-book dump FILE            every record, one JSON list of the fourteen fields and the
//                                sender per line, in entry order (UTF-8)

#include <cstdio>
#include <string>

#include "address/CAddressDoc.h"
#include "address/CAddressFile.h"
#include "platform/core/PascalString.h"
#include "platform/files/FileSystem.h"
#include "platform/text/CP932.h"

namespace {

std::string Json(const std::string& utf8)
{
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c < 0x20) {
            char t[8];
            std::snprintf(t, sizeof t, "\\u%04x", c);
            out += t;
        } else out += static_cast<char>(c);
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const std::string command = argv[1];
    FSSpec spec;
    files::FSSpecFromPath(argv[2], &spec);
    CAddressDoc doc;
    if (command == "make" && argc == 4) {
        const int n = std::stoi(argv[3]);
        for (int i = 1; i <= n; ++i) {
            SAddressData r;
            Str255 s;
            const std::pair<SInt16, std::string> fields[] = {
                {kAddrReading, "あてな " + std::to_string(i)}, {kAddrName, "宛名 " + std::to_string(i)},
                {kAddrHonorific, "様"}, {kAddrZip, "100-0005"}, {kAddrAddress1, "東京都千代田区丸の内" + std::to_string(i)},
                {kAddrCompany, "見本商事"}, {kAddrJointHonorific, "様"}};
            for (auto& [f, text] : fields) {
                pstr::Assign(s, cp932::FromUTF8(text));
                r.SetField(f, s);
            }
            doc.AddData(r);
        }
        return CAddressFile::Save(doc, spec) == noErr ? 0 : 1;
    }
    if (command == "dump") {
        CAddressFile::Load(doc, spec);
        for (SInt32 i = 0; i < doc.GetRecordCount(); ++i) {
            SAddressData r;
            doc.GetDataUnSorted(i, r);
            std::string line = "[";
            for (SInt16 f = 0; f < kAddrFieldCount; ++f) line += Json(cp932::ToUTF8(r.Field(f))) + ",";
            line += std::to_string(r.sender) + "]";
            std::puts(line.c_str());
        }
        return 0;
    }
    return 2;
}
