#pragma once
// While it lives, every print dialog answers at once as a user printing to a PDF file would:
// the printer given (the file printer unless told) into the file at the path given, CUPS queues
// left out.

#include <string>
#include <utility>

#include "platform/print/Printing.h"

namespace bench_print {

class StPrintToPdfFile {
public:
    explicit StPrintToPdfFile(std::string inPath, std::string inPrinter = "file")
    {
        Path() = std::move(inPath);
        Printer() = std::move(inPrinter);
        pm::SetUseCups(false);
        pm::SetPrintDialog(&Choose);
    }
    ~StPrintToPdfFile()
    {
        pm::SetPrintDialog(nullptr);
        pm::SetUseCups(true);
    }
    StPrintToPdfFile(const StPrintToPdfFile&) = delete;
    StPrintToPdfFile& operator=(const StPrintToPdfFile&) = delete;

    const std::string& GetPath() const { return Path(); }

private:
    static std::string& Path()
    {
        static std::string sPath;
        return sPath;
    }
    static std::string& Printer()
    {
        static std::string sPrinter;
        return sPrinter;
    }
    static bool Choose(pm::PrintChoice& ioChoice, UInt32, UInt32)
    {
        ioChoice.printerID = Printer();
        ioChoice.toFile = true;
        ioChoice.filePath = Path();
        return true;
    }
};

}  // namespace bench_print
