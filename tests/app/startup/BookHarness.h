#pragma once
// The program on an address book of the test's own: its data and preferences in the test's
// folder, the book saved with the test's records, the main window showing it, and the print
// dialog answering with the PDF file printer and a file of the test's choosing.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "address/CAddressFile.h"
#include "address/CPreference.h"
#include "app/CAddrBookView.h"
#include "app/CApplication.h"
#include "card/PrintUtils.h"
#include "platform/core/PascalString.h"
#include "platform/print/Printing.h"
#include "tests/app/startup/StartupHarness.h"
#include "tests/support/TestSupport.h"

class BookHarness : public StartupHarness {
protected:
    void SetUp() override
    {
        StartupHarness::SetUp();
        std::filesystem::create_directories(dir / "data/Quellmarin");
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "data").c_str(), 1);
        Str255 prefs;
        pstr::Assign(prefs, "Quellmarin Prefs");
        CPreference::SetFileName(prefs);
        pm::SetUseCups(false);
        PrintPath() = dir / "print.pdf";
        pm::SetPrintDialog(&PrintToFile);
    }
    void TearDown() override
    {
        pm::SetVectorPages(true);
        EventRecord idle{};
        LPeriodical::DevoteTimeToIdlers(idle);
        app.reset();
        pm::SetPrintDialog(nullptr);
        pm::SetUseCups(true);
        CPreference::SetFileName(nullptr);
        ClearPaperRect();
        ClearPageRect();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        StartupHarness::TearDown();
    }
    // Saves the records as the book, starts the program and opens the book with every record
    // selected.
    void OpenBook(const std::vector<SAddressData>& inRecords)
    {
        CAddressDoc doc;
        for (const SAddressData& r : inRecords) ASSERT_GE(doc.AddData(r), 0);
        FSSpec spec{};
        ASSERT_EQ(CAddressFile::MakeSpec(spec, testing_support::SJP("Quellmarin 住所録")), noErr);
        ASSERT_EQ(CAddressFile::Save(doc, spec), noErr);
        app = std::make_unique<CApplication>();
        CMainWindow* window = app->GetMainWindow();
        window->SwitchView(kAddressBookViewID);
        book = dynamic_cast<CAddrBookView*>(window->GetSwitcher()->GetCurrentView());
        ASSERT_NE(book, nullptr);
        book->SwitchMode(CAddrBookView::kListMode);
        for (SInt32 i = 0; i < static_cast<SInt32>(inRecords.size()); ++i) book->GetDocument()->SetSelect(i, true);
    }
    // Where the print dialog sends the next print.
    static std::string& PrintPath()
    {
        static std::string path;
        return path;
    }

    testing_support::TempDir dir;
    std::unique_ptr<CApplication> app;
    CAddrBookView* book = nullptr;

private:
    static bool PrintToFile(pm::PrintChoice& ioChoice, UInt32, UInt32)
    {
        ioChoice.printerID = "file";
        ioChoice.toFile = true;
        ioChoice.filePath = PrintPath();
        return true;
    }
};
