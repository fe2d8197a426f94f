/*
 * Lays out the page-setup and print dialogs in code, runs each in a modal loop and turns the
 * answers into a choice. The item numbers handed back while a list is built are what the loop
 * compares hits with, so the buttons of a radio group must be added one after another. The print
 * dialog passes its typed text to ReadPrintDialogFields, which does the checking without a screen.
 * A refused answer leaves the dialog open with the reason shown, and the caller's choice changes
 * only on acceptance.
 */
#include "platform/print/PrintDialogs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/core/Endian.h"
#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/qd/QuickDraw.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/BuiltDialog.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Windows.h"

namespace pm {

namespace {

using dialogs::ItemBox;

constexpr SInt16 kRow = 22;

// Takes plain ASCII digits only: a sign, a space or a full-width digit fails and leaves out
// untouched. The limit of nine digits keeps the value at 999999999 or less, which fits a UInt32.
bool ParseNumber(const std::string& text, UInt32& out)
{
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = static_cast<UInt32>(std::strtoul(text.c_str(), nullptr, 10));
    return true;
}

std::string DefaultPdfPath()
{
    // An unset or empty HOME gives ./print.pdf, in the current folder.
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/print.pdf";
}

// The folder a file path names (the current one for a bare name).
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a.pdf" has its only slash at 0; cutting there would give an empty path instead of the
    // root.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A folder's path as the dialog's message shows it: its end, which names it, when the whole
// would not fit the message's two lines.
std::string ShownFolder(const std::string& folder)
{
    // Counted in bytes: kana and kanji mostly take three each in UTF-8, so this is about 13 of
    // them.
    constexpr size_t kMostBytes = 40;
    if (folder.size() <= kMostBytes) return folder;
    // A path of 50 bytes starts at byte 10; if bytes 10 and 11 continue a character, the cut moves
    // on to 12. Moving forward keeps the tail within the limit.
    size_t from = folder.size() - kMostBytes;
    // Cut between characters: never inside a UTF-8 sequence.
    while (from < folder.size() && (static_cast<unsigned char>(folder[from]) & 0xC0) == 0x80) ++from;
    return "…" + folder.substr(from);
}

}  // namespace

// Fills a local choice and copies it to out at the very end, so a refusal leaves out as it was.
// The checks run in the order copies, pages, file, and the first failure gives the reason.
bool ReadPrintDialogFields(const PrintDialogFields& f, UInt32 minPage, UInt32 maxPage, PrintChoice& out,
                           std::string* whyNot)
{
    const auto refuse = [&](const std::string& why) {
        if (whyNot) *whyNot = why;
        return false;
    };
    PrintChoice c;
    c.printerID = f.printerID;
    if (!ParseNumber(f.copies, c.copies) || c.copies < 1 || c.copies > 999)
        return refuse("部数は 1 から 999 まで");
    if (f.allPages) {
        // The typed range is ignored here, even when it is not a number. The last page becomes the
        // all-pages mark, not maxPage, and RunPrintDialog recognises "all" by that mark when it
        // opens again.
        c.firstPage = std::max<UInt32>(minPage, 1);
        c.lastPage = kPMPrintAllPages;
    } else {
        // With pages 1 to 10 allowed, 3 to 5 passes, 8 to 12 fails on maxPage and 5 to 3 fails on
        // the order.
        if (!ParseNumber(f.fromPage, c.firstPage) || !ParseNumber(f.toPage, c.lastPage) || c.firstPage < minPage ||
            c.lastPage > maxPage || c.firstPage < 1 || c.lastPage < c.firstPage)
            return refuse("ページの範囲が正しくありません");
    }
    c.toFile = f.toFile;
    if (c.toFile) {
        if (f.filePath.empty() || f.filePath.back() == '/')
            return refuse("保存先のファイル名がありません");
        // The file can only be written into a folder that is there: say which one is not.
        struct stat st{};
        const std::string folder = FolderOf(f.filePath);
        // stat follows symbolic links, so a link to a folder counts as one. Whether the folder can
        // be written to is not tested here.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return refuse("保存先のフォルダ「" + ShownFolder(folder) + "」がありません");
        c.filePath = f.filePath;
    }
    out = c;
    return true;
}

bool RunPageSetupDialog(PageSetupChoice& ioChoice)
{
    const std::vector<PaperSize>& papers = StandardPapers();
    dialogs::BuiltItems items;
    const int width = 320;
    const int buttonsTop = 44 + static_cast<int>(papers.size()) * kRow + 64;
    // The accepting button has to be item 1 and the cancelling one item 2, since the loop tests
    // hits against the Toolbox's ok and cancel.
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 90, 20, 76), "OK");
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 186, 20, 86), "キャンセル");
    items.Add(statText | itemDisable, ItemBox(14, 16, 18, 100), "用紙");
    const DialogItemIndex firstPaper = static_cast<DialogItemIndex>(items.Add(ctrlItem | radCtrl, ItemBox(36, 32, 18, 260), papers[0].utf8Name));
    for (size_t i = 1; i < papers.size(); ++i)
        items.Add(ctrlItem | radCtrl, ItemBox(36 + static_cast<int>(i) * kRow, 32, 18, 260), papers[i].utf8Name);
    const DialogItemIndex lastPaper = static_cast<DialogItemIndex>(firstPaper + papers.size() - 1);
    // With six papers the orientation row is at 36 + 132 + 8 = 176 and the buttons at 44 + 132 +
    // 64 = 240.
    const int orientTop = 36 + static_cast<int>(papers.size()) * kRow + 8;
    items.Add(statText | itemDisable, ItemBox(orientTop, 16, 18, 60), "方向");
    const DialogItemIndex portrait = items.Add(ctrlItem | radCtrl, ItemBox(orientTop, 80, 18, 80), "縦");
    const DialogItemIndex landscape = items.Add(ctrlItem | radCtrl, ItemBox(orientTop, 170, 18, 80), "横");

    dialogs::StBuiltDialog dialog(items, "ページ設定", width, static_cast<SInt16>(buttonsTop + 34));
    if (!dialog.get()) return false;
    // A paper outside the standard list leaves the first button chosen, and OK then answers with
    // that paper.
    DialogItemIndex paper = firstPaper;
    for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i].pwgName == ioChoice.paperPWG) paper = static_cast<DialogItemIndex>(firstPaper + i);
    dialog.Choose(firstPaper, lastPaper, paper);
    bool land = ioChoice.orientation == kPMLandscape || ioChoice.orientation == kPMReverseLandscape;
    dialog.Choose(portrait, landscape, land ? landscape : portrait);

    for (;;) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit == cancel) return false;
        if (hit == ok) break;
        if (hit >= firstPaper && hit <= lastPaper) dialog.Choose(firstPaper, lastPaper, paper = hit);
        if (hit == portrait || hit == landscape) dialog.Choose(portrait, landscape, hit), land = hit == landscape;
    }
    ioChoice.paperPWG = papers[static_cast<size_t>(paper - firstPaper)].pwgName;
    // The dialog tells portrait from landscape and no more, so a reversed orientation comes back
    // as the plain one.
    ioChoice.orientation = land ? kPMLandscape : kPMPortrait;
    return true;
}

bool RunPrintDialog(PrintChoice& ioChoice, UInt32 minPage, UInt32 maxPage)
{
    std::vector<PrinterDescription> printers = Printers();
    // Printers() starts with the file printer, so printers[0] exists. Eight rows at most bound the
    // height: the buttons are then at 358 and the dialog is 392 high.
    if (printers.size() > 8) printers.resize(8);
    const int width = 440;
    dialogs::BuiltItems items;
    int y = 14;
    const int printersTop = y + kRow;
    const int rangeTop = printersTop + static_cast<int>(printers.size()) * kRow + 10;
    const int fileTop = rangeTop + 3 * kRow + 10;
    const int buttonsTop = fileTop + 2 * kRow + 16;
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 90, 20, 76), "印刷");
    items.Add(ctrlItem | btnCtrl, ItemBox(buttonsTop, width - 186, 20, 86), "キャンセル");
    items.Add(statText | itemDisable, ItemBox(y, 16, 18, 120), "プリンタ");
    const DialogItemIndex firstPrinter = static_cast<DialogItemIndex>(items.Add(ctrlItem | radCtrl, ItemBox(printersTop, 32, 18, 380), printers[0].utf8Name));
    for (size_t i = 1; i < printers.size(); ++i)
        items.Add(ctrlItem | radCtrl, ItemBox(printersTop + static_cast<int>(i) * kRow, 32, 18, 380), printers[i].utf8Name);
    const DialogItemIndex lastPrinter = static_cast<DialogItemIndex>(firstPrinter + printers.size() - 1);
    items.Add(statText | itemDisable, ItemBox(rangeTop, 16, 18, 60), "部数");
    const DialogItemIndex copies = items.Add(editText, ItemBox(rangeTop, 80, 20, 50), std::to_string(ioChoice.copies));
    items.Add(statText | itemDisable, ItemBox(rangeTop + kRow, 16, 18, 60), "ページ");
    const DialogItemIndex all = items.Add(ctrlItem | radCtrl, ItemBox(rangeTop + kRow, 80, 18, 90), "すべて");
    const DialogItemIndex range = items.Add(ctrlItem | radCtrl, ItemBox(rangeTop + 2 * kRow, 80, 18, 60), "範囲");
    // The all-pages mark is not a page number to show; without a real last page the fields are
    // filled from minPage and maxPage, and an unlimited maxPage shows the first page again.
    const bool someOnly = ioChoice.lastPage != kPMPrintAllPages;
    const DialogItemIndex from = items.Add(editText, ItemBox(rangeTop + 2 * kRow, 150, 20, 50), std::to_string(someOnly ? ioChoice.firstPage : std::max<UInt32>(minPage, 1)));
    items.Add(statText | itemDisable, ItemBox(rangeTop + 2 * kRow, 206, 18, 20), "〜");
    const DialogItemIndex to = items.Add(editText, ItemBox(rangeTop + 2 * kRow, 230, 20, 50),
                                         std::to_string(someOnly ? ioChoice.lastPage : maxPage == kPMPrintAllPages ? std::max<UInt32>(minPage, 1) : maxPage));
    const DialogItemIndex toFile = items.Add(ctrlItem | chkCtrl, ItemBox(fileTop, 16, 18, 300), "PDF ファイルに保存");
    const DialogItemIndex path = items.Add(editText, ItemBox(fileTop + kRow, 32, 20, width - 48),
                                           ioChoice.filePath.empty() ? DefaultPdfPath() : ioChoice.filePath);
    const DialogItemIndex message = items.Add(statText | itemDisable, ItemBox(buttonsTop, 16, 34, width - 210), "");

    dialogs::StBuiltDialog dialog(items, "印刷", width, static_cast<SInt16>(buttonsTop + 34));
    if (!dialog.get()) return false;
    // An id that is not among the rows leaves the file printer chosen.
    DialogItemIndex printer = firstPrinter;
    for (size_t i = 0; i < printers.size(); ++i)
        if (printers[i].id == ioChoice.printerID) printer = static_cast<DialogItemIndex>(firstPrinter + i);
    dialog.Choose(firstPrinter, lastPrinter, printer);
    dialog.Choose(all, range, someOnly ? range : all);
    // Captures printer by reference, so it answers for the row chosen at the time of the call.
    const auto fileOnly = [&] { return printers[static_cast<size_t>(printer - firstPrinter)].isFile; };
    dialog.SetValue(toFile, ioChoice.toFile || fileOnly() ? 1 : 0);

    for (;;) {
        DialogItemIndex hit = 0;
        ModalDialog(nullptr, &hit);
        if (hit == cancel) return false;
        if (hit >= firstPrinter && hit <= lastPrinter) {
            dialog.Choose(firstPrinter, lastPrinter, printer = hit);
            // Going back to a queue later leaves the box ticked, as a queue can save to a file
            // too.
            if (fileOnly()) dialog.SetValue(toFile, 1);
        } else if (hit == all || hit == range) {
            dialog.Choose(all, range, hit);
        } else if (hit == from || hit == to) {
            // Touching either page field means a range is wanted, so the user need not click its
            // button as well.
            dialog.Choose(all, range, range);
        } else if (hit == toFile) {
            // The file printer writes files only.
            dialog.SetValue(toFile, fileOnly() ? 1 : dialog.Value(toFile) ? 0 : 1);
        } else if (hit == ok) {
            PrintDialogFields f;
            f.printerID = printers[static_cast<size_t>(printer - firstPrinter)].id;
            f.copies = dialog.Text(copies);
            f.allPages = dialog.Value(all) != 0;
            f.fromPage = dialog.Text(from);
            f.toPage = dialog.Text(to);
            f.toFile = dialog.Value(toFile) != 0;
            f.filePath = dialog.Text(path);
            std::string why;
            // ioChoice can be passed directly because a refusal does not write to it; the loop
            // then goes on with the typed text still in place.
            if (ReadPrintDialogFields(f, minPage, maxPage, ioChoice, &why)) return true;
            SysBeep(1);
            dialog.SetText(message, why);
            // The reason is drawn at once, in the dialog's own port, and the port that was current
            // before is put back.
            GrafPtr save;
            GetPort(&save);
            SetPort(GetDialogPort(dialog.get()));
            DrawDialog(dialog.get());
            SetPort(save);
        }
    }
}

}  // namespace pm
