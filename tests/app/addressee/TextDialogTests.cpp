// The text dialog on a free text, inside the program on the headless screen: a greeting taken
// by a double click, the style boxes excluding each other, OK writing every property back and
// Cancel leaving the object as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "address/CPreference.h"
#include "address/CSenderDoc.h"
#include "address/CAddressDoc.h"
#include "app/CApplication.h"
#include "app/CLayoutSetupDlg.h"
#include "card/CDOAutoText.h"
#include "card/CStrsGrid.h"
#include "card/TextInputDlg.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/resources/Resources.h"
#include "platform/framework/LBevelButton.h"
#include "platform/framework/LPopupButton.h"
#include "platform/framework/LWindow.h"
#include "platform/toolbox/ColorPicker.h"
#include "platform/toolbox/Menus.h"
#include "tests/app/startup/AppHarness.h"
#include "tests/support/TestSupport.h"

using testing_support::SJ;
using testing_support::SJP;

namespace {

class TextDialogTest : public AppHarness {
protected:
    // The centre of a pane of the dialog on the screen.
    static std::string At(TextInputDlg& inDialog, PaneIDT inID, SInt16 inDown = -1)
    {
        LPane* p = inDialog.GetDialogWindow()->FindPaneByID(inID);
        EXPECT_NE(p, nullptr);
        Rect f;
        p->CalcLocalFrameRect(f);
        Point pt{static_cast<SInt16>(inDown >= 0 ? f.top + inDown : (f.top + f.bottom) / 2), static_cast<SInt16>((f.left + f.right) / 2)};
        p->LocalToPortPoint(pt);
        p->PortToGlobalPoint(pt);
        return std::to_string(pt.h) + " " + std::to_string(pt.v);
    }
    static std::string Text(const CDOAutoText& t)
    {
        MString s;
        t.getText(s);
        return s.text();
    }

};

}  // namespace

TEST_F(TextDialogTest, AGreetingByDoubleClickAndTheStyleWrittenBackOnOK)
{
    CDOAutoText text;
    text.setText(MString("old"));
    text.setFontName(SJP("IPAex明朝"));
    text.SetAutoSize(false);
    text.SetSize(10);
    text.setVertical(true);
    TextInputDlg dialog(&text);
    // The object's font is chosen in the pop-up, among the installed families.
    auto& font = dynamic_cast<LPopupButton&>(*dialog.GetDialogWindow()->FindPaneByID('Font'));
    ASSERT_GT(font.GetValue(), 0);
    Str255 chosen;
    GetMenuItemText(font.GetMacMenuH(), static_cast<SInt16>(font.GetValue()), chosen);
    EXPECT_TRUE(pstr::Equal(chosen, SJP("IPAex明朝")));

    // Row 5 of the greetings (item 5: two lines), then bold and italic on, then OK.
    std::string s = "wait 5\nclick " + At(dialog, 'Gree', 4 * 20 + 10) + " count 2\nwait 3\n";
    s += "click " + At(dialog, 'Bold') + "\nwait 3\nclick " + At(dialog, 'Ital') + "\nwait 3\n";
    s += "click " + At(dialog, 'Shad') + "\nwait 3\nclick " + At(dialog, 'Horz') + "\nwait 3\n";
    s += "click " + At(dialog, 'OK  ') + "\nwait 3\n";
    Script(s);
    EXPECT_EQ(dialog.DoDialog(), msg_OK);
    EXPECT_EQ(Text(text), SJ("新年あけまして\rおめでとうございます"));
    EXPECT_EQ(text.getStyle(), 3);
    EXPECT_TRUE(text.hasShadow());
    EXPECT_FALSE(text.hasOutline());
    EXPECT_FALSE(text.isVertical());
    EXPECT_EQ(text.getStoredSize(), 10);
}

TEST_F(TextDialogTest, PlainClearsBoldAndItalicAndCancelChangesNothing)
{
    CDOAutoText text;
    text.setText(MString("keep"));
    text.setStyle(3);
    TextInputDlg dialog(&text);
    LWindow& w = *dialog.GetDialogWindow();
    EXPECT_EQ(w.FindPaneByID('Norm')->GetValue(), 0);
    EXPECT_EQ(w.FindPaneByID('Bold')->GetValue(), 1);
    std::string s = "wait 5\nclick " + At(dialog, 'Norm') + "\nwait 3\n";
    s += "click " + At(dialog, 'Cncl') + "\nwait 3\n";
    Script(s);
    EXPECT_EQ(dialog.DoDialog(), msg_Cancel);
    EXPECT_EQ(w.FindPaneByID('Bold')->GetValue(), 0);
    EXPECT_EQ(w.FindPaneByID('Ital')->GetValue(), 0);
    EXPECT_EQ(Text(text), "keep");
    EXPECT_EQ(text.getStyle(), 3);
}

TEST_F(TextDialogTest, SenderTextsAndPhraseGridsFollowTheirLists)
{
    CSenderDoc sender(2);
    sender.SetField(CSenderDoc::kZip, SJP("231-0023"));
    sender.SetField(CSenderDoc::kAddress1, SJP("横浜市中区"));
    sender.SetField(CSenderDoc::kName, SJP("鈴木　一郎"));
    sender.SetField(CSenderDoc::kTel, SJP("045-111-2222"));
    sender.Write();
    MString lines;
    TextInputDlg::SenderText(2, lines);
    EXPECT_EQ(std::string(lines.text()), SJ("231-0023\r横浜市中区\r鈴木　一郎\r045-111-2222"));

    CDOAutoText text;
    TextInputDlg dialog(&text);
    auto& grid = dynamic_cast<CStrsGrid&>(*dialog.GetDialogWindow()->FindPaneByID('Gree'));
    Str255 last;
    SInt16 n = 0;
    for (;; ++n) {
        GetIndString(last, TextInputDlg::kGreetings, static_cast<SInt16>(n + 1));
        if (last[0] == 0) break;
    }
    EXPECT_EQ(grid.GetRows(), n);
    EXPECT_THROW(TextInputDlg(nullptr), LException);
}

// The senders' bevel button pops up its menu and the swatches open the colour picker.
TEST_F(TextDialogTest, TheSenderMenuAndTheColourPickerWorkWithTheMouse)
{
    CSenderDoc sender(2);
    sender.SetField(CSenderDoc::kName, SJP("鈴木　一郎"));
    sender.Write();
    CDOAutoText text;
    text.setText(MString("old"));
    text.setColor(RGBColor{0, 0, 0});
    text.setBackColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    TextInputDlg dialog(&text);
    LPane* senders = dialog.GetDialogWindow()->FindPaneByID('Sndr');
    ASSERT_NE(dynamic_cast<LBevelButton*>(senders), nullptr);
    EXPECT_EQ(senders->GetValue(), 0);
    Rect f;
    senders->CalcLocalFrameRect(f);
    Point second{static_cast<SInt16>(f.bottom + 1 + 18 + 9), static_cast<SInt16>(f.left + 30)};  // the menu's second item
    senders->LocalToPortPoint(second);
    senders->PortToGlobalPoint(second);
    const auto picker = [](DialogItemIndex item) {
        const Point p = colorpicker::ItemCentre(item);
        return std::to_string(p.h) + " " + std::to_string(p.v);
    };
    const DialogItemIndex red = colorpicker::kFirstPatch + 2 * colorpicker::kPatchColumns;
    std::string s = "wait 5\nclick " + At(dialog, 'Sndr') + "\nwait 3\nclick " + std::to_string(second.h) + " " +
                    std::to_string(second.v) + "\nwait 3\n";
    s += "click " + At(dialog, 'TxCl') + "\nwait 5\nclick " + picker(red) + "\nwait 3\nclick " + picker(ok) + "\nwait 5\n";
    s += "click " + At(dialog, 'BkCl') + "\nwait 5\nclick " + picker(red) + "\nwait 3\nkey escape\nwait 5\n";
    s += "click " + At(dialog, 'OK  ') + "\nwait 3\n";
    Script(s);
    EXPECT_EQ(dialog.DoDialog(), msg_OK);
    EXPECT_EQ(senders->GetValue(), 2);
    EXPECT_EQ(Text(text), SJ("鈴木　一郎"));
    EXPECT_EQ(text.getColor(), (RGBColor{0xFFFF, 0, 0}));
    EXPECT_EQ(text.getBackColor(), (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));  // the picker was cancelled
}

namespace {

std::string PaneAt(CTSMModalDialog& inDialog, PaneIDT inID)
{
    LPane* p = inDialog.GetDialogWindow()->FindPaneByID(inID);
    EXPECT_NE(p, nullptr);
    Rect f;
    p->CalcLocalFrameRect(f);
    Point pt{static_cast<SInt16>((f.top + f.bottom) / 2), static_cast<SInt16>(f.left + 8)};
    p->LocalToPortPoint(pt);
    p->PortToGlobalPoint(pt);
    return std::to_string(pt.h) + " " + std::to_string(pt.v);
}

}  // namespace

// The sender block off takes its telephone and fax with it; Cancel keeps the flags as they were.
TEST_F(TextDialogTest, ThePrintingChoiceSetsTheSendersFlagsOnOKOnly)
{
    CAddressDoc doc;
    Str255 font;
    pstr::Assign(font, SJ("IPAex明朝"));
    UInt8 style = 0;
    {
        CLayoutSetupDlg dialog(CLayoutSetupDlg::kPrintingID, font, style, doc);
        Script("wait 5\nclick " + PaneAt(dialog, 'SdOf') + "\nwait 3\nclick " + PaneAt(dialog, 'OK  ') + "\nwait 3\n");
        EXPECT_EQ(dialog.DoDialog(), msg_OK);
    }
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressSender, 0), 1);
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressSenderTel, 0), 1);
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressSenderFax, 0), 1);
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressAddress, 0), 0);
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressSender, 1), 0);
    {
        CLayoutSetupDlg dialog(CLayoutSetupDlg::kBothID, font, style, doc);
        Script("wait 5\nclick " + PaneAt(dialog, 'SdOn') + "\nwait 3\nclick " + PaneAt(dialog, 'Bold') + "\nwait 3\nclick " +
               PaneAt(dialog, 'Cncl') + "\nwait 3\n");
        EXPECT_EQ(dialog.DoDialog(), msg_Cancel);
    }
    EXPECT_EQ(doc.GetSuppressFlag(CAddressDoc::kSuppressSender, 0), 1);
    EXPECT_EQ(style, 0);
    {
        CLayoutSetupDlg dialog(CLayoutSetupDlg::kFontID, font, style, doc);
        Script("wait 5\nclick " + PaneAt(dialog, 'Bold') + "\nwait 3\nclick " + PaneAt(dialog, 'OK  ') + "\nwait 3\n");
        EXPECT_EQ(dialog.DoDialog(), msg_OK);
        EXPECT_EQ(dialog.GetDialogWindow()->FindPaneByID('Norm')->GetValue(), 0);
    }
    EXPECT_EQ(style, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(font + 1), font[0]), SJ("IPAex明朝"));
}

// Tab and Shift-Tab go between the text and its size: the size comes whole, to be typed over,
// the text with the caret at its start; Tab is typed into neither, and while the input method
// composes it stays the method's.
TEST_F(TextDialogTest, TabAndShiftTabGoBetweenTheTextAndItsSize)
{
    CDOAutoText text;
    text.setText(MString("Happy"));
    text.SetAutoSize(false);
    text.SetSize(10);
    TextInputDlg dialog(&text);
    std::string s = "wait 5\nclick " + At(dialog, 'Text', 8) + "\nkey end\ntype \"!\"\n";
    s += "key tab\ntype \"24\"\nkey tab shift\n";
    s += "compose \"しん\"\nkey tab\ncompose \"新\" cursor 0 length 1\ncommit \"新\"\n";
    s += "key tab\nkey tab\nkey tab\nwait 3\nclick " + At(dialog, 'OK  ') + "\nwait 3\n";
    Script(s);
    EXPECT_EQ(dialog.DoDialog(), msg_OK);
    EXPECT_EQ(Text(text), SJ("新Happy!"));
    EXPECT_EQ(text.getStoredSize(), 24);
}

// Sizes the text cannot take are refused with a message and the dialog stays open on them;
// the card file's largest size is taken.
TEST_F(TextDialogTest, TheSizeFieldRefusesSizesTheTextCannotTake)
{
    struct Case {
        const char* typed;
        bool taken;
    };
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"999", true}, Case{"1", true}}) {
        SCOPED_TRACE(c.typed);
        CDOAutoText text;
        text.setText(MString("size"));
        text.SetAutoSize(false);
        text.SetSize(10);
        TextInputDlg dialog(&text);
        const std::string size = "click " + At(dialog, 'Size') + "\nwait 2\nkey a cmd\nkey delete\ntype \"";
        std::string s = "wait 5\n" + size + c.typed + "\"\nwait 2\nclick " + At(dialog, 'OK  ') + "\nwait 5\n";
        // A refused size: the message is answered, then 24 is typed and taken.
        if (!c.taken) s += "key return\nwait 5\n" + size + "24\"\nwait 2\nclick " + At(dialog, 'OK  ') + "\nwait 5\n";
        Script(s);
        EXPECT_EQ(dialog.DoDialog(), msg_OK);
        EXPECT_EQ(text.getStoredSize(), c.taken ? std::atoi(c.typed) : 24);
    }
}
