// The card design view's half that puts new objects on the card at their default rectangles.

#include <cstring>
#include <string>
#include <vector>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/TSMSupport/CTSMDialogHandler.h"
#include "PowerPlantLibX/Utilities/UCommandUtils.h"
#include "address/CSenderDoc.h"
#include "card/CAddAction.h"
#include "card/CDOSender.h"
#include "card/TextDrawer.h"
#include "design/CNewYearsCardView.h"
#include "design/PictureExport.h"
#include "card/TDOCreator.h"
#include "platform/framework/LControl.h"
#include "platform/framework/LException.h"
#include "platform/framework/LString.h"
#include "platform/framework/LWindow.h"
#include "platform/framework/StSavers.h"
#include "platform/qd/Fonts.h"
#include "platform/qd/QuickDraw.h"

namespace {

// The two vertical lists are used for sender items alone; other items use the first pair whichever
// way their text runs.
constexpr ResIDT kPortraitRects = 4000, kLandscapeRects = 4001, kVerticalPortraitRects = 4002, kVerticalLandscapeRects = 4003;
constexpr ResIDT kCardStrings = 4000;
constexpr ResIDT kFontStrings = 134;
constexpr ResIDT kTitleStrings = 200;
constexpr ResIDT kSenderDialog = 4500;
constexpr PaneIDT kSenderPopup = 'PSdr';
constexpr PaneIDT kVerticalButton = 'Vert';
constexpr MessageT kOK = 900, kCancel = 901;
constexpr SInt16 kSenderSize = 10;
constexpr SInt32 kTextLayer = 2;

// A range test, so the sender items have to stay consecutive in the enumeration, with the zip code
// first and the telephone last.
bool SenderItem(SInt32 item) { return item >= CNewYearsCardView::item_SenderZip && item <= CNewYearsCardView::item_SenderTel; }

// A Pascal string holds its length in byte 0 and its text from byte 1, so an empty field gives an
// empty string.
std::string Field(ConstStr255Param p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Print resolutions printers are driven at (a card prints at the best square one up to 1440 dpi).
constexpr SInt32 kPrintResolutions[] = {300, 360, 600, 720, 1200, 1440};

// Every size a card is drawn at, in pixels across and down: the design view at its present size
// and at its other one (twice or half of it), the JPEG export and print, both made, as they are
// made, from the card's size in points.
std::vector<SDimension16> DrawingSizes(CPostcardSite& inSite, Boolean inZoomedUp)
{
    SDimension16 now;
    inSite.GetFrameSize(now);
    CDMPoint real;
    inSite.getRealSize(real);
    const Point points = real.toPoint();
    std::vector<SDimension16> sizes = {now};
    // The other zoom state is derived from the present frame, so the flag must describe that
    // frame: zoomed up it is halved, otherwise doubled.
    sizes.push_back(inZoomedUp ? SDimension16{static_cast<SInt16>(now.width / 2), static_cast<SInt16>(now.height / 2)}
                               : SDimension16{static_cast<SInt16>(now.width * 2), static_cast<SInt16>(now.height * 2)});
    sizes.push_back({static_cast<SInt16>(points.h * kJpegExportScale), static_cast<SInt16>(points.v * kJpegExportScale)});
    // The product is formed in 32 bits and narrowed after the division. A width of 283 points at
    // 1440 dpi is 407520 before dividing, too large for 16 bits, and 5660 pixels after.
    for (SInt32 r : kPrintResolutions)
        sizes.push_back({static_cast<SInt16>(SInt32(points.h) * r / 72), static_cast<SInt16>(SInt32(points.v) * r / 72)});
    return sizes;
}

// The largest size, up to inLargest points, at which the whole text lies inside the object's
// frame at every drawing size. Glyph metrics and frames are whole pixels, so a line is a little
// longer against its frame on the screen than in print: each drawing is measured as it will be
// made, its frame placed from the tenths of a millimetre as the site places it.
SInt16 FittingSize(CDOAutoText& inText, SInt16 inLargest, const std::vector<SDimension16>& inSizes)
{
    // Tries sizes from the largest downwards and returns the first that passes every drawing size.
    // The font, style and size are set in the object's port, because that is where the text is
    // measured.
    CDMRect frame;
    CSiteView* site = inText.getSite();
    GrafPtr port = inText.GetMacPort();
    // With no text, or no site, port or frame to measure against, there is nothing to shrink for
    // and the largest size stands.
    if (inText.getMaxCharCount() == 0 || site == nullptr || port == nullptr || !inText.getDeciMilliFrame(frame))
        return inLargest;
    CDMPoint real;
    site->getRealSize(real);
    // The port is saved before it is switched and the text state after, so the saved state is that
    // of the object's port. Destruction runs in reverse: the text state goes back while that port
    // is still current, then the former port returns.
    StGrafPortSaver savePort;
    SetPort(port);
    StTextState state;
    StTextState::Normalize();
    // Font 0, the system font, remains when the object has no font name.
    SInt16 font = 0;
    if (inText.getFontName()[0] > 0) GetFNum(inText.getFontName(), &font);
    TextFont(font);
    TextFace(inText.getStyle());
    STextSpec spec;
    spec.vertical = inText.isVertical();
    spec.shadow = inText.hasShadow();
    spec.outline = inText.hasOutline();
    TextDrawer drawer(inText.getLines(), CRatio(1, 1), spec);
    // Converts an edge in tenths of a millimetre to whole pixels. Both edges are converted before
    // they are subtracted, so a width can differ by a pixel from one converted directly, depending
    // on where the frame lies.
    const auto place = [](SInt32 edge, SInt32 pixels, SInt32 length) { return CRatio(edge * pixels, length).ToInteger(); };
    for (SInt16 size = inLargest; size > 1; --size) {
        bool fits = true;
        for (const SDimension16& s : inSizes) {
            // Points to pixels at this drawing's scale: 254 tenths of a millimetre and 72 points
            // both make an inch. A card 1000 tenths wide drawn 720 pixels across turns 10 points
            // into 10 * 720 * 254 / 72000 = 25.4 before conversion to an integer.
            TextSize(static_cast<SInt16>(CRatio(size * s.width * 254, 72 * real.h.value).ToInteger()));
            // Has to follow TextSize: the drawer is built once, before the loop, and learns of
            // each size through the port.
            const Point need = drawer.getFitSize();
            const SInt32 width = place(frame.right, s.width, real.h) - place(frame.left, s.width, real.h);
            const SInt32 height = place(frame.bottom, s.height, real.v) - place(frame.top, s.height, real.v);
            if (need.h > width || need.v > height) {
                fits = false;
                break;
            }
        }
        if (fits) return size;
    }
    // The loop stops above 1, so size 1 is the floor and is returned without being measured.
    return 1;
}

}  // namespace

// Takes the item's rectangle from a resource list, scales it from design units to the site's
// present frame, turns it where the text direction needs that, and clips it to the page. Since the
// result is in present pixels, it must be asked for again after the frame changes size.
Rect CNewYearsCardView::GetObjectDefaultRect(CPostcardSite& inSite, SInt32 inItem, Boolean inPortrait, Boolean inVertical)
{
    ResIDT list = inPortrait ? kPortraitRects : kLandscapeRects;
    if (SenderItem(inItem) && inVertical) list = inPortrait ? kVerticalPortraitRects : kVerticalLandscapeRects;
    Rect r;
    // The item number is itself the index into the list, so the enumeration and the rectangle
    // resources have to keep the same order.
    GetIndRect(r, list, static_cast<SInt16>(inItem));

    SDimension16 size;
    inSite.GetFrameSize(size);
    // A Rect lists top, left, bottom, right, so the first case is 1480 high and 1000 wide. On a
    // frame 500 wide and 740 high, a stored left edge of 100 maps to 50.
    const Rect design = size.height >= size.width ? Rect{0, 0, 1480, 1000} : Rect{0, 0, 1000, 1480};
    const Rect frame{0, 0, size.height, size.width};
    MapRect(&r, &design, &frame);

    // The stored text box suits vertical text on a portrait card and horizontal text on a
    // landscape one. In the other two cases width and height are swapped about the centre: 100,20
    // to 130,100 (left, top to right, bottom) becomes 75,45 to 155,75.
    if (inItem == item_Text && inPortrait != inVertical) {
        const SInt16 w = static_cast<SInt16>(r.right - r.left), h = static_cast<SInt16>(r.bottom - r.top);
        const SInt16 left = static_cast<SInt16>((r.left + r.right) / 2 - h / 2);
        const SInt16 top = static_cast<SInt16>((r.top + r.bottom) / 2 - w / 2);
        r = Rect{top, left, static_cast<SInt16>(top + w), static_cast<SInt16>(left + h)};
    }
    Rect page;
    inSite.getPageRect(page);
    Rect out;
    // A rectangle wholly off the page comes back empty at the origin.
    if (!SectRect(&r, &page, &out)) out = Rect{0, 0, 0, 0};
    return out;
}

// Moves and resizes the object to its default rectangle. The text direction is read from the
// object, so it must be set before this call; an object that is not a text counts as horizontal.
void CNewYearsCardView::SetObjFrameRect(LPane* inObject, SInt32 inItem)
{
    CPostcardSite* site = GetSite();
    auto* text = dynamic_cast<CDOAutoText*>(inObject);
    const Boolean vertical = text != nullptr && text->isVertical();
    Rect r = GetObjectDefaultRect(*site, inItem, mOrientation == 0, vertical);
    if (inItem == item_Picture) {
        // A picture keeps its proportions, at the rectangle's top, centred across the card.
        Rect fitted;
        // The picture's present frame supplies the proportions, so the picture needs its own size
        // before it gets here.
        inObject->CalcLocalFrameRect(fitted);
        CalcFitRect(r, fitted);
        SDimension16 size;
        site->GetFrameSize(size);
        const SInt16 w = static_cast<SInt16>(fitted.right - fitted.left), h = static_cast<SInt16>(fitted.bottom - fitted.top);
        // Centred on the whole site, not on the default rectangle: a picture fitted to 300 pixels
        // on a site 400 wide starts at 50.
        const SInt16 left = static_cast<SInt16>((size.width - w) / 2);
        r = Rect{r.top, left, static_cast<SInt16>(r.top + h), static_cast<SInt16>(left + w)};
    }
    // The move does not ask for a redraw and the resize does, so the object is not drawn at its
    // new place with its old size.
    inObject->PlaceInSuperImageAt(r.left, r.top, false);
    inObject->ResizeFrameTo(static_cast<SInt16>(r.right - r.left), static_cast<SInt16>(r.bottom - r.top), true);
}

// Finishes a new object and posts the action that adds it. The action comes last, when the object
// is already selected, tagged and in its frame. Sender items share one layer number as their user
// constant; other objects carry their item number.
void CNewYearsCardView::AddObject(CDisplayObject* inObject, SInt32 inItem)
{
    GetSite();
    inObject->setSelected(true);
    inObject->SetUserCon(SenderItem(inItem) ? kTextLayer : inItem);
    SetObjFrameRect(inObject, inItem);
    PostAction(new CAddAction(*inObject));
}

// Asks for the sender and the text direction, then makes one object for each part of the address
// that has text. Parts without text close up: their room is added to a running shift that moves
// the parts after them.
void CNewYearsCardView::PasteSender()
{
    CPostcardSite* site = GetSite();
    SInt16 number = 1;
    if (auto* popup = dynamic_cast<LControl*>(FindPaneByID(kSenderPopup))) number = static_cast<SInt16>(popup->GetValue());
    // Without the popup, or with a value outside 1 to 3, the first sender is used.
    if (number < 1 || number > 3) number = 1;
    // Stored before the checks and the dialog, so the choice stays current even when nothing is
    // pasted. It is read back below when the sender is opened again.
    CSenderDoc::SetCurrSender(number);
    {
        const CSenderDoc sender(number);
        // Byte 0 is the length, so this refuses a sender with neither name nor company; either one
        // alone is enough.
        if (sender.Field(CSenderDoc::kName)[0] == 0 && sender.Field(CSenderDoc::kCompany)[0] == 0) {
            MessageBoxRes(kCardStrings, 5, nullptr, 0x30);
            return;
        }
    }

    Boolean vertical = false;
    {
        CTSMDialogHandler dialog(kSenderDialog, LCommander::GetTopCommander());
        LWindow* window = dialog.GetDialog();
        if (window == nullptr) Throw_(err_NilPointer);
        const LStr255 title(kTitleStrings, 1);
        window->SetDescriptor(title);
        window->Show();
        MessageT answer = 0;
        while (answer != kOK && answer != kCancel) answer = dialog.DoDialog();
        // Leaves before the selection is cleared, so cancelling does not touch the objects on the
        // card.
        if (answer == kCancel) return;
        // Read inside this block, while the dialog and its window still exist.
        vertical = window->GetValueForPaneID(kVerticalButton) == 1;
    }

    site->clearAllSelected(true);
    const CSenderDoc sender(CSenderDoc::GetCurrSender());
    std::string zip = Field(sender.Field(CSenderDoc::kZip));
    // Seven characters without a hyphen are split after the third, 1234567 becoming 123-4567;
    // other forms stay as entered. The hyphen then turns into the long bar like those in the other
    // fields.
    if (zip.size() == 7 && zip.find('-') == std::string::npos) zip.insert(3, "-");
    const std::string tel = Field(sender.Field(CSenderDoc::kTel));
    const std::string fax = Field(sender.Field(CSenderDoc::kFax));
    // The prefix is added to an existing number alone, so a missing one stays empty and counts as
    // no text below.
    const std::string telText = tel.empty() ? std::string() : "TEL " + tel;
    const std::string faxText = fax.empty() ? std::string() : "FAX " + fax;

    struct SItem {
        SInt32 item;
        std::string texts[2];
        int count;
    };
    // The order matters: an empty item is measured against the one after it, and each shift
    // applies to all later items.
    const SItem items[] = {
        {item_SenderZip, {zip, {}}, 1},
        {item_SenderAddress, {Field(sender.Field(CSenderDoc::kAddress1)), Field(sender.Field(CSenderDoc::kAddress2))}, 2},
        {item_SenderCompany, {Field(sender.Field(CSenderDoc::kCompany)), {}}, 1},
        {item_SenderSection, {Field(sender.Field(CSenderDoc::kDepartment)), {}}, 1},
        {item_SenderPosition, {Field(sender.Field(CSenderDoc::kJobTitle)), {}}, 1},
        {item_SenderName, {Field(sender.Field(CSenderDoc::kName)), {}}, 1},
        {item_SenderJointName, {Field(sender.Field(CSenderDoc::kJointName)), {}}, 1},
        {item_SenderEmail, {Field(sender.Field(CSenderDoc::kEmail)), {}}, 1},
        {item_SenderTel, {telText, faxText}, 2},
    };
    const LStr255 font(kFontStrings, 1);
    const std::vector<SDimension16> sizes = DrawingSizes(*site, mZoomedUp);
    // The running shift in pixels: dh grows to the right for vertical text, whose later items move
    // right, and dv goes negative for horizontal text, whose later items move up.
    SInt32 dh = 0, dv = 0;
    const SInt32 last = static_cast<SInt32>(std::size(items)) - 1;
    for (SInt32 k = 0; k <= last; ++k) {
        const SItem& it = items[k];
        std::string text;
        size_t appended = 0;
        for (int t = 0; t < it.count; ++t) {
            // The return is added only after earlier text, so a fax number without a telephone
            // starts on the first line.
            if (!text.empty()) text += '\r';
            // The test on single bytes cannot split a character, as the second byte of a Shift-JIS
            // pair is 0x40 or above and the hyphen is 0x2D.
            std::string part;
            for (char c : it.texts[t]) {
                // The long bar stands for a hyphen in Japanese text; an e-mail address keeps its own.
                if (c == '-' && it.item != item_SenderEmail)
                    part += "\x81\x5B";  // ー
                else
                    part += c;
            }
            text += part;
            appended += part.size();
        }
        if (appended > 0) {
            TDOCreator<CDOSender> creator(*site, true);
            CDOSender* obj = creator.get();
            obj->setText(MString(text.c_str()));
            // Hidden while its attributes are set and shown once they are complete, before it is
            // placed.
            obj->Hide();
            obj->SetAutoSize(false);
            obj->SetSize(kSenderSize);
            obj->setVertical(vertical);
            obj->setFontName(font);
            obj->setShadow(false);
            obj->setOutline(false);
            obj->Show();
            AddObject(obj, it.item);
            // Comes after AddObject, which puts the object at its unshifted default position.
            obj->MoveBy(dh, dv, true);
            // Address and telephone have room for two lines; with one of them missing the object
            // gives up half its frame.
            const bool halve = (it.item == item_SenderAddress && it.texts[1].empty()) ||
                (it.item == item_SenderTel && (tel.empty() || fax.empty()));
            if (halve) {
                Rect f;
                obj->CalcLocalFrameRect(f);
                if (vertical) {
                    const SInt16 w = static_cast<SInt16>(f.right - f.left);
                    obj->ResizeFrameTo(static_cast<SInt16>(w / 2), static_cast<SInt16>(f.bottom - f.top), true);
                    // The right-hand half is kept, where vertical text begins. A frame 41 wide
                    // shrinks to 20 and moves right by 21, so its right edge stays put, and later
                    // items follow by the same 21.
                    obj->MoveBy(w - w / 2, 0, true);
                    dh += w - w / 2;
                } else {
                    const SInt16 h = static_cast<SInt16>(f.bottom - f.top);
                    obj->ResizeFrameTo(static_cast<SInt16>(f.right - f.left), static_cast<SInt16>(h / 2), true);
                    // The upper half is kept and later items rise by the remainder: a height of 41
                    // leaves 20 and takes 21 off dv.
                    dv -= h - h / 2;
                }
            }
            // Long values keep every character: smaller where ten points would run out of the frame.
            obj->SetSize(FittingSize(*obj, kSenderSize, sizes));
            obj->Refresh();
        } else if (k < last) {
            // An empty item passes on the distance to its successor. Tops at 100 and 120 take 20
            // off dv; for vertical text, right edges at 300 and 280 add 20 to dh. The last item
            // has no successor and is left out.
            const Rect r1 = GetObjectDefaultRect(*site, it.item, mOrientation == 0, vertical);
            const Rect r2 = GetObjectDefaultRect(*site, items[k + 1].item, mOrientation == 0, vertical);
            if (vertical)
                dh += r1.right - r2.right;
            else
                dv -= r2.top - r1.top;
        }
    }
    // The pivots are rebuilt once, after all objects have their final frames.
    site->clearPivots(true);
    site->makePivots();
}

void CNewYearsCardView::AddText()
{
    CPostcardSite* site = GetSite();
    CDOAutoText::TextDialog dialog = CDOAutoText::GetTextDialog();
    if (dialog == nullptr) return;
    // Noted before the object is created, so that a cancelled dialog can put the flag back.
    const Boolean wasModified = site->isModified();
    TDOCreator<CDOAutoText> creator(*site, true);
    CDOAutoText* text = creator.get();
    site->clearAllSelected(true);
    text->Hide();
    text->SetAutoSize(false);
    text->SetSize(kSenderSize);
    // Vertical on a portrait card and horizontal on a landscape one, the directions for which the
    // default text box needs no turning. The dialog runs before the object is placed, so a
    // direction changed there is still respected.
    text->setVertical(mOrientation == 0);
    text->setFontName(LStr255(kFontStrings, 1));
    text->setShadow(false);
    text->setOutline(false);
    if (dialog(*text)) {
        text->Show();
        AddObject(text, item_Text);
    } else {
        delete text;
        // Restored after the deletion, so that neither making nor removing the text leaves a trace
        // in the flag.
        site->setModified(wasModified);
    }
}
