#pragma once
// The card design view: the greeting side of one postcard on its background, at one of two
// sizes, in portrait or landscape, with the commands that change it and an undoer for every
// change made on it.

#include <memory>
#include <vector>

#include "PowerPlantLibX/TWAIN/CStandardImageCatcher.h"
#include "PowerPlantLibX/Utilities/CViewSwitcher.h"
#include "card/CPostcardSite.h"
#include "platform/files/Files.h"
#include "platform/framework/LCommander.h"
#include "platform/framework/LListener.h"
#include "widgets/CPictBaseView.h"

class CDisplayObject;
class CDOPicture;
class LStream;
class LUndoer;

class CNewYearsCardView : public CPictBaseView, public LCommander, public LListener, public CStandardImageCatcher {
public:
    enum { class_ID = 'NYCV' };

    // Default rectangles of the objects placed on the card.
    enum : SInt32 {
        item_Picture = 1, item_Text, item_SenderZip, item_SenderAddress, item_SenderCompany, item_SenderSection,
        item_SenderPosition, item_SenderName, item_SenderJointName, item_SenderEmail, item_SenderTel
    };

    explicit CNewYearsCardView(LStream* inStream);
    ~CNewYearsCardView() override;

    CPostcardSite* GetSite();
    SInt16 GetOrientation() const { return mOrientation; }
    Boolean IsZoomedUp() const { return mZoomedUp; }
    LUndoer* GetUndoer() const { return mUndoer; }

    void SetPageOrientation(SInt16 inOrientation);
    void ZoomUp(bool inBig);
    void DoClear();
    // Prints the design through the print dialog at the card's real size.
    void DoPrint();
    void ChangeLayer(Boolean inFront);
    void SetupPanes();

    // Placing objects.
    static Rect GetObjectDefaultRect(CPostcardSite& inSite, SInt32 inItem, Boolean inPortrait, Boolean inVertical);
    void SetObjFrameRect(LPane* inObject, SInt32 inItem);
    void AddObject(CDisplayObject* inObject, SInt32 inItem);
    void PasteSender();
    // A new free text through the text dialog.
    void AddText();

    // Pictures: from the file chooser, a sample picture, a scan.
    void AddPicture();
    Boolean CreatePictObject(const FSSpec& inFile);
    Boolean LoadPictObject(const FSSpec& inFile);
    Boolean CreatePictObject(PicHandle inPict);
    // 1 (landscape) for a picture at least as wide as high, else 0.
    SInt16 PictDirection(const FSSpec& inFile);
    // The one selected object when it is a picture.
    CDOPicture* GetSelectedPicture();
    // The angle slider shows the selected picture's angle, and is off without one.
    void SetupAngleSlider();
    // The selected picture takes the slider's angle, as one undoable change.
    void TurnSelectedPicture();

    // Export of the design: the file from the save dialog; false when it was cancelled.
    Boolean DoExportNewYearsCard(Boolean inPict);
    void SaveToJpeg(const FSSpec& inFile);
    void SaveToPict(const FSSpec& inFile);

    // Scanning: the scanner chooser, and a scan that lands on the card as a picture.
    void SelectScanner();
    void Scan();
    void FinishTransferAll() override;

    // The net-print order: the address book laid over the card to pick the addressees, then
    // the order written and handed to the upload program.
    void ShowAddressListForTL();
    void SendTellomarData();

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Leaving a changed design asks Yes/No/Cancel; Yes saves it (asking for a file when it has
    // none), and so does a signal, without asking.
    SInt32 AskQuitSelf() override;
    Boolean AttemptQuitSelf(SInt32 inSaveOption) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;

    // The card file: the design with its orientation and page setup. Reading checks the whole
    // file before it changes anything, so a damaged one leaves the design as it was.
    void SaveToStream(LStream& s);
    void LoadFromStream(LStream& s);
    // The pictures of the design whose image data cannot be read (damaged in the file), by their
    // number among its pictures from the back, 1 first; and the message that names them, where
    // on the card each lies, when there are any.
    std::vector<SInt32> UnreadablePictures();
    void ReportUnreadablePictures();
    // False when the user cancelled or the file could not be written (which is reported).
    Boolean DoSave(Boolean inSaveAs);
    // Saves without any question: into the design's file, or, when it has none yet, under a new
    // name in the user's documents folder, which is written to stderr. False when it failed.
    Boolean SaveUnasked();
    const FSSpec& GetCardFile() const { return mCardFile; }
    void SetCardFile(const FSSpec& inFile) { mCardFile = inFile; }

    // Saving the design, installed by the card file; answers whether it was saved. Without one
    // a design cannot be saved yet, and leaving it keeps it.
    using SaveHandler = Boolean (*)(CNewYearsCardView& ioView, Boolean inSaveAs);
    static void SetSaveHandler(SaveHandler inHandler) { sSaveHandler = inHandler; }

protected:
    void FinishCreateSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void DrawSelf() override;

private:
    // Writes the design into the file (kept whole or not at all); false when it failed.
    Boolean WriteCardFile(const FSSpec& inFile);

    std::unique_ptr<CViewSwitcher> mSwitcher;
    SInt16 mOrientation = -1;
    FSSpec mCardFile{};
    CPostcardSite* mSite = nullptr;
    LUndoer* mUndoer = nullptr;
    Boolean mZoomedUp = false;

    static inline SaveHandler sSaveHandler = nullptr;
};
