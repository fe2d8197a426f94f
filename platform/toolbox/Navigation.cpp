/*
 * Runs the open, choose and save dialogs in an event loop of their own and hands the choice back
 * in a NavReplyRecord. The three public calls meet in RunDialog, which works out a start folder,
 * runs a FileDialog on the stack and lets Reply wrap the chosen path. Inside the dialog, Open must
 * build the window and controls before Enter fills them for a folder; after that Handle turns an
 * event into a Result, and Confirm decides what an accepted selection or name means. Names exist
 * in two forms: disk names build paths, while Shift-JIS names are drawn and typed. The start
 * folder is shared between dialogs through gStartFolder.
 */
#include "platform/toolbox/Navigation.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/core/MacMemory.h"
#include "platform/core/SysBeep.h"
#include "platform/files/ApplicationFacts.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "platform/text/CP932.h"
#include "platform/toolbox/CarbonEvents.h"
#include "platform/toolbox/Controls.h"
#include "platform/toolbox/Dialogs.h"
#include "platform/toolbox/Menus.h"
#include "platform/toolbox/Theme.h"
#include "platform/toolbox/WindowRecord.h"

namespace {

namespace fs = std::filesystem;

// The dialog's own texts are Shift-JIS bytes, the encoding that mName and the shown entry names
// also use, so they can be joined and drawn without conversion.
const char kOpenTitle[] = "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xF0\x8A\x4A\x82\xAD";  // ファイルを開く
const char kSaveTitle[] = "\x95\xCA\x96\xBC\x82\xC5\x95\xDB\x91\xB6";                  // 別名で保存
const char kOpen[] = "\x8A\x4A\x82\xAD";                                                // 開く
const char kChoose[] = "\x91\x49\x91\xF0";                                              // 選択
const char kSave[] = "\x95\xDB\x91\xB6";                                                // 保存
const char kCancel[] = "\x83\x4C\x83\x83\x83\x93\x83\x5A\x83\x8B";                      // キャンセル
const char kName[] = "\x96\xBC\x91\x4F\x81\x46";                                        // 名前：
const char kReplace[] = "\x92\x75\x82\xAB\x8A\xB7\x82\xA6";                             // 置き換え
// は既にあります。置き換えますか？
const char kExists[] =
    "\x82\xCD\x8A\xF9\x82\xC9\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB7\x82\xA9\x81\x48";
const char kBadName[] = "\x82\xB1\x82\xCC\x96\xBC\x91\x4F\x82\xCD\x8E\x67\x82\xA6\x82\xDC\x82\xB9\x82\xF1\x81\x42";  // この名前は使えません。

// The list height is derived from these: 13 rows of 18 give 234, plus 2 for the frame, so the list
// runs from 40 to 276. Changing either number moves its bottom edge towards the name field at 290.
constexpr SInt16 kWidth = 480, kHeight = 380, kRow = 18, kRows = 13;
// The rectangles are top, left, bottom, right in the window's local coordinates.
constexpr Rect kPopup{10, 120, 30, 360};
constexpr Rect kList{40, 10, 40 + kRow * kRows + 2, 454};
// Shares the list's top and bottom, and starts at its right edge, 454.
constexpr Rect kBar{40, 454, 40 + kRow * kRows + 2, 470};
constexpr Rect kNameLabel{290, 10, 310, 70};
constexpr Rect kNameField{290, 74, 310, 330};
constexpr Rect kCancelButton{344, 280, 364, 370};
constexpr Rect kOkButton{344, 380, 364, 470};

// Where a dialog starts when its caller names no folder. SetStartFolder writes it, and so does a
// confirmed dialog that was itself started without a caller's folder; empty means the documents
// folder is tried next.
std::string gStartFolder;

std::string PStr(ConstStr255Param s) { return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string(); }

// A Pascal string counts its length in one byte, so the text is cut at 255 bytes: 300 bytes of
// input store a length of 255 and the first 255 bytes.
void ToPStr(const std::string& s, Str255 out)
{
    out[0] = static_cast<UInt8>(std::min<std::size_t>(s.size(), 255));
    std::memcpy(out + 1, s.data(), out[0]);
}

// stat follows links, so a link to a folder counts as a folder. A path that can't be read counts
// as none.
bool IsDir(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// For display only. Where no Mac name comes back, the UTF-8 disk name is converted instead, so the
// result may not lead back to the file; paths must be built from the disk name.
std::string Shown(const std::string& diskName)
{
    std::string mac;
    files::MacNameFromDisk(diskName, mac);
    if (mac.empty()) mac = cp932::FromUTF8(diskName, true);
    return mac;
}

// Takes "/a/b" to "/a" and "/a" to "/". The root is its own parent, and a path without a slash
// also gives the root, so a walk upwards ends there.
std::string Parent(const std::string& path)
{
    if (path == "/") return path;
    const auto slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The root already ends in a slash, so it gets no second one: "/" and "a" give "/a".
std::string Join(const std::string& folder, const std::string& name) { return folder == "/" ? "/" + name : folder + "/" + name; }

// Choose differs from Open only in the default label of its action button. Save adds the name
// field, ignores the type list and may answer a path that doesn't exist yet.
enum class Mode { Open, Choose, Save };

// The folder of a folder type, without making it; empty when there is none.
std::string FolderOfType(OSType type)
{
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    std::string path;
    // Both steps have to succeed, the lookup of the folder and the turning of its ID into a path.
    // The empty answer is dropped by UserPlaces and makes StartFolder fall back to the home
    // folder.
    if (FindFolder(kOnSystemDisk, type, kDontCreateFolder, &vRefNum, &dirID) != noErr ||
        !files::PathForFolderID(dirID, path))
        return {};
    return path;
}

// The places every dialog offers: the folder its caller started it in, the user's home, desktop,
// documents and pictures (those that exist, each once).
std::vector<std::string> UserPlaces(const std::string& callersFolder)
{
    std::vector<std::string> places;
    // Duplicates are found by comparing the path text, so the first spelling added keeps its
    // place. A caller's folder that is also the home folder appears once, at the top.
    const auto add = [&places](const std::string& path) {
        if (path.empty() || !IsDir(path) || std::find(places.begin(), places.end(), path) != places.end()) return;
        places.push_back(path);
    };
    add(callersFolder);
    add(files::HomeFolderPath());
    for (OSType type : {OSType(kDesktopFolderType), OSType(kDocumentsFolderType), OSType(kPictureDocumentsFolderType)})
        add(FolderOfType(type));
    return places;
}

// One dialog for one Run. It owns its window, menu and wheel handler; the type list, callbacks and
// user data stay the caller's and must outlive the run. The constructor makes no window, so the
// destructor checks each handle before giving it up.
class FileDialog {
public:
    FileDialog(Mode mode, const NavDialogOptions& options, NavObjectFilterUPP filter, NavTypeListHandle types,
               NavEventUPP eventProc, void* userData)
        : mMode(mode), mOptions(options), mFilter(filter), mTypes(types), mEventProc(eventProc), mUserData(userData)
    {
        // In the other modes the name stays empty, and so does its selection.
        if (mode == Mode::Save) mName = PStr(options.savedFileName);
        // The proposed name is selected, so typing replaces it.
        mNameSelected = !mName.empty();
    }
    ~FileDialog()
    {
        // The handler goes first because it holds a pointer to this object. The menu goes after
        // the window whose pop-up refers to it.
        if (mWheelHandler) RemoveEventHandler(mWheelHandler);
        if (mWindow) DisposeWindow(mWindow);
        if (mMenu) DisposeMenu(mMenu);
    }
    // The scroll bar and the wheel handler both keep this object's address, and the destructor
    // disposes of the handles, so a copy would release them twice.
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // Answers noErr with the chosen path, or userCanceledErr. The folder the caller gave stays
    // among the places of the folder menu.
    OSErr Run(const std::string& startFolder, bool givenByCaller, std::string* chosen, bool* replacing)
    {
        // Must be set before Enter, which adds these places to the folder menu.
        mPlaces = UserPlaces(givenByCaller ? startFolder : std::string());
        Open();
        Enter(startFolder);
        for (;;) {
            EventRecord e;
            WaitNextEventIn(everyEvent, &e, 6, {});
            // A request to quit ends the dialog as a cancel, and the event just fetched is left
            // unhandled. Without this test the loop would hold up the quit until the user
            // dismissed the dialog.
            if (events::QuitRequested() || events::TerminationRequested()) return userCanceledErr;
            switch (Handle(e)) {
            case Result::None: break;
            case Result::Cancel: return userCanceledErr;
            case Result::Confirm:
                *chosen = mChosen;
                *replacing = mReplacing;
                // Where the caller chose the place, the next dialog without one does not start
                // there (a picture from the install's samples sends no save into the install).
                if (!givenByCaller) gStartFolder = mFolder;
                return noErr;
            }
        }
    }

private:
    // The disk name builds paths. The shown name is what is drawn, sorted by and copied into the
    // name field.
    struct Entry {
        std::string disk;
        std::string shown;
        bool folder = false;
    };
    // None keeps the loop in Run going. Confirm may be returned only after mChosen is set, since
    // Run copies it out at once.
    enum class Result { None, Cancel, Confirm };

    void Open()
    {
        // Centred across, and a third of the spare height down, but at least 30 below the menu
        // bar. On a 1024 by 768 screen the left edge is (1024 - 480) / 2 = 272 and the top (768 -
        // 380) / 3 = 129; on a 640 by 480 screen the third is only 33, so the menu bar decides.
        const Rect screen = windows::ScreenPort()->portRect;
        Rect r{0, 0, kHeight, kWidth};
        OffsetRect(&r, static_cast<SInt16>(std::max(0, (screen.right - kWidth) / 2)),
                   static_cast<SInt16>(std::max<SInt32>(GetMBarHeight() + 30, (screen.bottom - kHeight) / 3)));
        std::string title = PStr(mOptions.windowTitle);
        if (title.empty()) title = mMode == Mode::Save ? kSaveTitle : kOpenTitle;
        Str255 t;
        ToPStr(title, t);
        mWindow = NewCWindow(nullptr, &r, t, true, movableDBoxProc, kFirstWindowOfClass, false, 0);
        ConstrainWindowToScreen(mWindow, kWindowStructureRgn, kWindowConstrainMoveRegardlessOfFit, nullptr, nullptr);
        SetPortWindowPort(mWindow);
        // A label from the caller wins over the default for the mode; an empty one counts as not
        // given.
        std::string ok = PStr(mOptions.actionButtonLabel);
        if (ok.empty()) ok = mMode == Mode::Save ? kSave : mMode == Mode::Choose ? kChoose : kOpen;
        std::string cancel = PStr(mOptions.cancelButtonLabel);
        if (cancel.empty()) cancel = kCancel;
        Str255 s;
        ToPStr(cancel, s);
        mCancel = NewControl(mWindow, &kCancelButton, s, true, 0, 0, 1, kControlPushButtonProc, 0);
        ToPStr(ok, s);
        mOk = NewControl(mWindow, &kOkButton, s, true, 0, 0, 1, kControlPushButtonProc, 0);
        Boolean yes = 1;
        // Marks the button as the default one. The Return and Enter keys don't depend on this, as
        // Handle sends them to Confirm itself.
        SetControlData(mOk, 0, kControlPushButtonDefaultTag, 1, &yes);
        // The bar carries this object as its reference, which is how the static Scrolled finds its
        // dialog. Its range stays zero until Enter knows the number of entries.
        mBar = NewControl(mWindow, &kBar, nullptr, true, 0, 0, 0, kControlScrollBarLiveProc, reinterpret_cast<RefCon>(this));
        // Has no menu yet; Enter attaches a new one for each folder.
        mPopup = NewControl(mWindow, &kPopup, nullptr, true, 1, 1, 1, kControlPopupButtonProc, 0);
        // While the dialog is up the wheel is its own: it scrolls the list and nothing behind.
        const EventTypeSpec wheel{kEventClassMouse, kEventMouseWheelMoved};
        InstallEventHandler(GetApplicationEventTarget(), Wheeled, 1, &wheel, this, &mWheelHandler);
    }

    // Answers noErr even when nothing scrolls, so a wheel turn outside the list or along the other
    // axis is consumed too. A notch moves three rows: with mTop at 10, a delta of 1 asks for 7 and
    // -1 for 13. A missing delta stays 0 and moves nothing.
    static OSStatus Wheeled(EventHandlerCallRef, EventRef e, void* self)
    {
        auto* dialog = static_cast<FileDialog*>(self);
        EventMouseWheelAxis axis = kEventMouseWheelAxisY;
        SInt32 delta = 0;
        Point where{};
        GetEventParameter(e, kEventParamMouseWheelAxis, typeMouseWheelAxis, nullptr, sizeof axis, nullptr, &axis);
        GetEventParameter(e, kEventParamMouseWheelDelta, typeLongInteger, nullptr, sizeof delta, nullptr, &delta);
        GetEventParameter(e, kEventParamMouseLocation, typeQDPoint, nullptr, sizeof where, nullptr, &where);
        if (axis == kEventMouseWheelAxisY && dialog->OverList(where)) dialog->ScrollTo(dialog->mTop - delta * 3);
        return noErr;
    }

    // The wheel event gives a global point while kList is local, so the list is shifted by the
    // global position of the window's origin. The current port is put back, because this can run
    // in the middle of other drawing.
    bool OverList(Point global) const
    {
        if (!mWindow) return false;
        Rect r = kList;
        Point topLeft{0, 0};
        GrafPtr saved = nullptr;
        GetPort(&saved);
        SetPortWindowPort(mWindow);
        LocalToGlobal(&topLeft);
        SetPort(saved);
        OffsetRect(&r, topLeft.h, topLeft.v);
        return PtInRect(global, &r);
    }

    // Scrolls the list without moving the selection.
    void ScrollTo(SInt32 top)
    {
        // The value is read back after setting, so mTop keeps to whatever limits the bar applies
        // and callers may pass a row outside the range.
        SetControl32BitValue(mBar, top);
        mTop = GetControl32BitValue(mBar);
        DrawList();
        windows::PresentScreen();
    }

    // The type list applies to files only, and not when saving, so folders stay reachable whatever
    // types are asked for. A missing or empty list lets all files through. The caller's filter
    // comes last and can turn away folders as well.
    bool Accepts(const std::string& path, bool folder)
    {
        if (!folder && mMode != Mode::Save && mTypes && *mTypes && (**mTypes).osTypeCount > 0) {
            const OSType t = nav::FileTypeOf(path);
            const SInt16 n = (**mTypes).osTypeCount;
            bool any = false;
            // The type '****' in the list matches any file, including one whose type is 0.
            for (SInt16 i = 0; i < n && !any; ++i) any = (**mTypes).osType[i] == t || (**mTypes).osType[i] == '****';
            if (!any) return false;
        }
        if (mFilter) {
            AEDesc item;
            FSSpec spec;
            files::FSSpecFromPath(path, &spec);
            AECreateDesc(typeFSS, &spec, sizeof spec, &item);
            NavFileOrFolderInfo info;
            info.isFolder = folder;
            info.fileType = folder ? 0 : nav::FileTypeOf(path);
            const bool shown = mFilter(&item, &info, mUserData, kNavFilteringBrowserList);
            AEDisposeDesc(&item);
            return shown;
        }
        return true;
    }

    // Makes a folder the current one and rebuilds all that depends on it: entries, selection,
    // scroll range and menu. References into mEntries or mAncestors don't survive the call.
    void Enter(const std::string& folder)
    {
        // The copy has to come first: the pop-up passes an element of mAncestors, which is cleared
        // further down. A folder that has gone away is replaced by the home folder.
        mFolder = IsDir(folder) ? folder : files::HomeFolderPath();
        mEntries.clear();
        std::error_code ec;
        // Errors go to ec instead of being thrown. One that comes midway ends the list with the
        // entries read so far, and a folder that can't be opened shows as empty.
        for (auto it = fs::directory_iterator(mFolder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.empty() || name[0] == '.') continue;  // hidden files and fork companions
            const std::string path = Join(mFolder, name);
            const bool folderEntry = IsDir(path);
            if (!Accepts(path, folderEntry)) continue;
            mEntries.push_back({name, Shown(name), folderEntry});
        }
        // Folders come before files, then the bytes of the shown names decide, so the folder "z"
        // precedes the file "a", and "B" precedes "a".
        std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
            if (a.folder != b.folder) return a.folder;
            return a.shown < b.shown;
        });
        // Saving starts with nothing selected, because Confirm would otherwise enter the first
        // folder instead of taking the typed name.
        mSelected = mMode == Mode::Save || mEntries.empty() ? -1 : 0;
        mTop = 0;
        // The highest top row is the count less the rows that fit: 20 entries give 7, which shows
        // entries 7 to 19. With 13 or fewer there is nothing to scroll.
        SetControl32BitMaximum(mBar, std::max<SInt32>(0, static_cast<SInt32>(mEntries.size()) - kRows));
        SetControl32BitValue(mBar, 0);
        SetControlViewSize(mBar, kRows);
        // The pop-up lists the folder and those that hold it, innermost first, then the user's
        // places below a line.
        if (mMenu) DisposeMenu(mMenu);
        mMenu = NewMenu(9000, reinterpret_cast<ConstStr255Param>("\0"));
        mAncestors.clear();
        // Menu and mAncestors grow together, so item n belongs to mAncestors[n - 1]. An item added
        // to only one of them would send later choices to the wrong folder.
        const auto add = [this](const std::string& path, const std::string& text) {
            mAncestors.push_back(path);
            Str255 item;
            ToPStr(text, item);
            AppendMenuItemText(mMenu, item);
        };
        // For "/a/b" this adds b, a and /. The root needs its own text, as nothing follows its
        // last slash.
        for (std::string p = mFolder;; p = Parent(p)) {
            add(p, p == "/" ? std::string("/") : Shown(p.substr(p.find_last_of('/') + 1)));
            if (p == "/") break;
        }
        // The dividing line takes an item number too, so it gets an empty path, which Handle
        // refuses to enter.
        if (!mPlaces.empty()) add(std::string(), "-");
        for (const std::string& place : mPlaces) add(place, place == "/" ? std::string("/") : Shown(place.substr(place.find_last_of('/') + 1)));
        SetControlPopupMenuHandle(mPopup, mMenu);
        // Item 1 is the current folder, so the closed pop-up shows its name.
        SetControl32BitValue(mPopup, 1);
        Draw();
    }

    // Draws just the rows in view, from mTop on. It touches neither the selection nor the scroll
    // bar, so callers bring those up to date first.
    void DrawList()
    {
        SetPortWindowPort(mWindow);
        theme::Fill(kList, theme::kWhite);
        DrawThemeListBoxFrame(&kList, kThemeStateActive);
        UseThemeFont(kThemeSystemFont, 1);
        for (SInt32 row = 0; row < kRows; ++row) {
            const SInt32 i = mTop + row;
            if (i >= static_cast<SInt32>(mEntries.size())) break;
            // Rows start one pixel inside the frame: row 0 covers 41 to 59 and row 12 covers 257
            // to 275, just short of the list's bottom at 276. Handle turns clicks back into rows
            // with the same offset.
            Rect r{static_cast<SInt16>(kList.top + 1 + row * kRow), static_cast<SInt16>(kList.left + 1),
                   static_cast<SInt16>(kList.top + 1 + (row + 1) * kRow), static_cast<SInt16>(kList.right - 1)};
            if (i == mSelected) theme::Fill(r, theme::kSelection);
            const Entry& e = mEntries[static_cast<std::size_t>(i)];
            // A square of 12 by 12: the row's 18 less 3 above and below, and 4 to 16 across.
            Rect icon{static_cast<SInt16>(r.top + 3), static_cast<SInt16>(r.left + 4), static_cast<SInt16>(r.bottom - 3),
                      static_cast<SInt16>(r.left + 16)};
            if (e.folder) {
                theme::Fill(icon, RGBColor{0x7070, 0xA0A0, 0xE0E0});
            } else {
                theme::Fill(icon, theme::kWhite);
                theme::Frame(icon, theme::kEdge);
            }
            Rect text = r;
            text.left = static_cast<SInt16>(r.left + 22);
            theme::DrawLabel(text, e.shown, 0, theme::kBlack);
        }
    }

    // Shows either a highlight over the whole name or a caret behind its end, never both. There is
    // no caret position to keep, since typing and backspace work at the end of the name.
    void DrawName()
    {
        if (mMode != Mode::Save) return;
        SetPortWindowPort(mWindow);
        UseThemeFont(kThemeSystemFont, 1);
        theme::Fill(kNameLabel, theme::kWhite);
        theme::DrawLabel(kNameLabel, kName, -1, theme::kBlack);
        theme::Fill(kNameField, theme::kWhite);
        DrawThemeEditTextFrame(&kNameField, kThemeStateActive);
        Rect inner = kNameField;
        InsetRect(&inner, 3, 0);
        if (mNameSelected) {
            Rect shown = inner;
            InsetRect(&shown, 0, 3);
            // The highlight stops at the field's edge when the name is wider than the field.
            shown.right = static_cast<SInt16>(std::min<SInt32>(inner.left + theme::TextWidthOf(mName) + 1, inner.right));
            theme::Fill(shown, theme::kSelection);
            theme::DrawLabel(inner, mName, 0, theme::kBlack);
            DrawThemeFocusRect(&kNameField, true);
            return;
        }
        theme::DrawLabel(inner, mName, 0, theme::kBlack);
        // Held inside the field: its inner part runs from 77 to 327, so a name 300 wide would put
        // the caret at 378 and gets it at 326 instead.
        const SInt16 caret = static_cast<SInt16>(std::min<SInt32>(inner.left + theme::TextWidthOf(mName) + 1, inner.right - 1));
        theme::Line(caret, static_cast<SInt16>(inner.top + 3), caret, static_cast<SInt16>(inner.bottom - 4), theme::kBlack);
        DrawThemeFocusRect(&kNameField, true);
    }

    // The white fill wipes the whole window, so controls, list and name must all be drawn again
    // after it, before the screen is presented.
    void Draw()
    {
        SetPortWindowPort(mWindow);
        Rect all = mWindow ? Rect{0, 0, kHeight, kWidth} : Rect{};
        theme::Fill(all, theme::kWhite);
        DrawControls(mWindow);
        DrawList();
        DrawName();
        windows::PresentScreen();
    }

    // Callers may pass a row outside the list, such as -1 or one past the end; it is clamped here.
    // The list scrolls only as far as needed to show the row: with mTop at 0, selecting row 13
    // makes mTop 1. An empty list keeps its selection of -1.
    void Select(SInt32 i)
    {
        if (mEntries.empty()) return;
        i = std::clamp<SInt32>(i, 0, static_cast<SInt32>(mEntries.size()) - 1);
        mSelected = i;
        if (i < mTop) mTop = i;
        if (i >= mTop + kRows) mTop = i - kRows + 1;
        SetControl32BitValue(mBar, mTop);
        DrawList();
    }

    // Runs repeatedly while the mouse is held in the bar. A page moves 12 rows, not 13, so one row
    // of the old page stays in view. For other parts, such as the thumb, the bar's value is taken
    // as it stands.
    static void Scrolled(ControlHandle c, ControlPartCode part)
    {
        auto* self = reinterpret_cast<FileDialog*>(GetControlReference(c));
        SInt32 v = GetControl32BitValue(c);
        switch (part) {
        case kControlUpButtonPart: v -= 1; break;
        case kControlDownButtonPart: v += 1; break;
        case kControlPageUpPart: v -= kRows - 1; break;
        case kControlPageDownPart: v += kRows - 1; break;
        default: break;
        }
        SetControl32BitValue(c, v);
        self->mTop = GetControl32BitValue(c);
        self->DrawList();
    }

    // Turns the typed Shift-JIS name into the one used on disk. Confirm treats an empty result as
    // an unusable name.
    std::string DiskNameOfTyped() const { return files::DiskNameFromMac(mName); }

    // Accepts the current state, or changes it and answers None so the dialog stays up. When
    // saving, a selected folder is entered before the name is looked at. In the other modes a
    // selected folder is entered and a selected file chosen.
    Result Confirm()
    {
        if (mMode == Mode::Save) {
            if (mSelected >= 0 && mEntries[static_cast<std::size_t>(mSelected)].folder) {
                Enter(Join(mFolder, mEntries[static_cast<std::size_t>(mSelected)].disk));
                return Result::None;
            }
            const std::string disk = DiskNameOfTyped();
            // Names with a leading dot are refused, and Enter wouldn't list them either. The limit
            // counts bytes, not characters: 31 two-byte characters make 62 and pass, 32 make 64
            // and don't.
            if (mName.empty() || disk.empty() || disk == "." || disk == ".." || disk[0] == '.' || mName.size() > 63) {
                Str255 msg;
                ToPStr(kBadName, msg);
                DialogItemIndex hit;
                StandardAlert(kAlertStopAlert, msg, nullptr, nullptr, &hit);
                Draw();
                return Result::None;
            }
            const std::string path = Join(mFolder, disk);
            // Cleared on each attempt, so a yes to an earlier question can't carry over to another
            // name.
            mReplacing = false;
            struct stat st{};
            // lstat looks at a link itself. A link whose target is missing still counts as
            // existing, and typing the name of a link to a folder leads to the replace question,
            // not into the folder.
            if (::lstat(path.c_str(), &st) == 0) {
                // A typed name that belongs to a folder opens that folder; the name stays in the
                // field and can be confirmed again there.
                if (S_ISDIR(st.st_mode)) {
                    Enter(path);
                    return Result::None;
                }
                std::string msg = "\x81\x75" /* 「 */ + mName + "\x81\x76" /* 」 */ + kExists;
                Str255 m, replace;
                ToPStr(msg, m);
                ToPStr(kReplace, replace);
                AlertStdAlertParamRec p;
                p.defaultText = replace;
                Str255 cancel;
                ToPStr(kCancel, cancel);
                p.cancelText = cancel;
                p.cancelButton = kAlertStdAlertCancelButton;
                DialogItemIndex hit = 0;
                StandardAlert(kAlertCautionAlert, m, nullptr, &p, &hit);
                Draw();
                // Only the OK button goes on. The answer starts at 0, so an alert that sets
                // nothing counts as a no and leaves the name as typed.
                if (hit != kAlertStdAlertOKButton) return Result::None;
                mReplacing = true;
            }
            mChosen = path;
            return Result::Confirm;
        }
        // With no selection, as in an empty folder, there is nothing to open.
        if (mSelected < 0) {
            SysBeep(1);
            return Result::None;
        }
        const Entry& e = mEntries[static_cast<std::size_t>(mSelected)];
        if (e.folder) {
            // Join makes the path before Enter clears mEntries; e must not be used after this
            // call.
            Enter(Join(mFolder, e.disk));
            return Result::None;
        }
        mChosen = Join(mFolder, e.disk);
        return Result::Confirm;
    }

    // Turns one event into a Result. Clicks outside the dialog's window only beep, which keeps the
    // dialog modal.
    Result Handle(const EventRecord& e)
    {
        switch (e.what) {
        case mouseDown: {
            WindowPtr hitWindow;
            const WindowPartCode part = FindWindow(e.where, &hitWindow);
            if (hitWindow != mWindow) {
                SysBeep(1);
                return Result::None;
            }
            if (part == inDrag) {
                DragWindow(mWindow, e.where, nullptr);
                return Result::None;
            }
            if (part != inContent) return Result::None;
            SetPortWindowPort(mWindow);
            Point p = e.where;
            GlobalToLocal(&p);
            ControlHandle c = nullptr;
            FindControl(p, mWindow, &c);
            // TrackControl answers a part only when the mouse is released over the button, so
            // sliding off it before letting go does nothing.
            if (c == mOk) return TrackControl(c, p, nullptr) ? Confirm() : Result::None;
            if (c == mCancel) return TrackControl(c, p, nullptr) ? Result::Cancel : Result::None;
            if (c == mBar) {
                TrackControl(c, p, Scrolled);
                // Scrolled has followed the drag already; this picks up the value the bar ended
                // on.
                mTop = GetControl32BitValue(mBar);
                DrawList();
                return Result::None;
            }
            if (c == mPopup) {
                if (TrackControl(c, p, nullptr)) {
                    const SInt32 v = GetControl32BitValue(mPopup);
                    // Item 1 is the folder already shown and the empty path is the dividing line,
                    // so neither leads anywhere.
                    if (v > 1 && v <= static_cast<SInt32>(mAncestors.size()) &&
                        !mAncestors[static_cast<std::size_t>(v - 1)].empty())
                        Enter(mAncestors[static_cast<std::size_t>(v - 1)]);
                }
                Draw();
                return Result::None;
            }
            Rect inner = kList;
            InsetRect(&inner, 1, 1);
            if (PtInRect(p, &inner)) {
                // A click at height 80 with mTop at 5 gives 5 + (80 - 41) / 18 = 7. Below the last
                // entry the click is ignored and the selection stays.
                const SInt32 i = mTop + (p.v - inner.top) / kRow;
                if (i < static_cast<SInt32>(mEntries.size())) {
                    // Has to be worked out before Select changes mSelected, or the first click on
                    // a row could pass for a repeat. Both clicks of a pair must therefore hit the
                    // same row.
                    const bool again = i == mSelected && events::ClickCount() >= 2;
                    Select(i);
                    // Clicking a file while saving copies its name into the field. The selection
                    // is then dropped so that the name is what Confirm acts on, and typing adds to
                    // the name rather than replacing it.
                    if (mMode == Mode::Save && !mEntries[static_cast<std::size_t>(i)].folder) {
                        mName = mEntries[static_cast<std::size_t>(i)].shown;
                        mNameSelected = false;
                        mSelected = -1;
                        DrawList();
                        DrawName();
                    }
                    if (again) return Confirm();
                }
            }
            return Result::None;
        }
        case keyDown:
        case autoKey: {
            const auto ch = static_cast<UInt8>(e.message & charCodeMask);
            if (ch == kReturnCharCode || ch == kEnterCharCode) return Confirm();
            if (ch == kEscapeCharCode || ((e.modifiers & cmdKey) && ch == '.')) return Result::Cancel;
            // Command with the up arrow goes to the enclosing folder. It must be tested before the
            // plain up arrow, which would take the key otherwise.
            if (ch == kUpArrowCharCode && (e.modifiers & cmdKey)) {
                Enter(Parent(mFolder));
                return Result::None;
            }
            if (ch == kUpArrowCharCode) {
                // With nothing selected, both arrows start at the first row: here by the explicit
                // 0, below because -1 + 1 is 0.
                Select(mSelected < 0 ? 0 : mSelected - 1);
                return Result::None;
            }
            if (ch == kDownArrowCharCode) {
                Select(mSelected + 1);
                return Result::None;
            }
            // A page is 12 rows, as in the scroll bar, and no selection counts as row 0: from row
            // 20 the keys go to 8 and 32, and Select clamps what lies outside.
            if (ch == kHomeCharCode || ch == kEndCharCode || ch == kPageUpCharCode || ch == kPageDownCharCode) {
                const SInt32 last = static_cast<SInt32>(mEntries.size()) - 1;
                if (ch == kHomeCharCode) Select(0);
                else if (ch == kEndCharCode) Select(last);
                else if (ch == kPageUpCharCode) Select(std::max<SInt32>(mSelected, 0) - (kRows - 1));
                else Select(std::max<SInt32>(mSelected, 0) + (kRows - 1));
                return Result::None;
            }
            // What follows edits the name, so other modes stop here, and command keys never end up
            // as text.
            if (mMode != Mode::Save || (e.modifiers & cmdKey)) return Result::None;
            if (ch == kLeftArrowCharCode || ch == kRightArrowCharCode) {
                mNameSelected = false;
                DrawName();
                return Result::None;
            }
            // The first key typed replaces a selected name. Backspace empties it here as well and
            // then finds nothing left to remove.
            if (mNameSelected && (ch == kBackspaceCharCode || (ch >= 0x20 && ch != kDeleteCharCode))) {
                mName.clear();
                mNameSelected = false;
            }
            if (ch == kBackspaceCharCode) {
                if (!mName.empty()) {
                    // The last character is found by walking from the start, since the second byte
                    // of a Shift-JIS pair can look like a single-byte character. For the bytes 61
                    // 83 74 the starts are 0 and 1, so erasing from 1 removes the whole pair and
                    // leaves the "a".
                    std::size_t last = 0, i = 0;
                    while (i < mName.size()) {
                        last = i;
                        i += cp932::CharLength(mName, i);
                    }
                    mName.erase(last);
                }
            } else if (ch >= 0x20 && ch != kDeleteCharCode && mName.size() < 255) {
                // One byte is added per event, so a two-byte character takes two of them. Up to
                // 255 bytes can be typed, though Confirm refuses more than 63.
                mName += static_cast<char>(ch);
            }
            // Editing the name gives up the list selection, as a folder still selected would be
            // entered on Return in place of saving.
            if (mSelected >= 0) {
                mSelected = -1;
                DrawList();
            }
            DrawName();
            return Result::None;
        }
        // Updates for other windows go to the caller's callback, which knows how to draw them.
        // Without a callback an empty BeginUpdate and EndUpdate pair clears the update region;
        // otherwise the same event would keep coming back.
        case updateEvt: {
            auto* w = reinterpret_cast<WindowPtr>(e.message);
            if (w == mWindow) {
                BeginUpdate(w);
                Draw();
                EndUpdate(w);
            } else if (mEventProc) {
                NavCBRec rec;
                // This is the dialog's window. The one that needs drawing is found in the event's
                // message.
                rec.window = mWindow;
                rec.event = const_cast<EventRecord*>(&e);
                mEventProc(kNavCBEvent, &rec, mUserData);
            } else {
                BeginUpdate(w);
                EndUpdate(w);
            }
            return Result::None;
        }
        case activateEvt:
            if (reinterpret_cast<WindowPtr>(e.message) == mWindow) Draw();
            return Result::None;
        default: return Result::None;
        }
    }

    Mode mMode;
    NavDialogOptions mOptions;
    NavObjectFilterUPP mFilter;
    // Not disposed of here; null means no restriction by type.
    NavTypeListHandle mTypes;
    NavEventUPP mEventProc;
    void* mUserData;
    WindowPtr mWindow = nullptr;
    ControlHandle mOk = nullptr, mCancel = nullptr, mBar = nullptr, mPopup = nullptr;
    EventHandlerRef mWheelHandler = nullptr;
    MenuHandle mMenu = nullptr;
    std::vector<std::string> mAncestors;  // of each menu item; empty for the line
    std::vector<std::string> mPlaces;
    std::string mFolder;
    std::vector<Entry> mEntries;
    // mSelected is an index into mEntries, or -1 for none. mTop is the first row in view and must
    // agree with the value of mBar.
    SInt32 mSelected = -1, mTop = 0;
    std::string mName;  // Shift-JIS
    bool mNameSelected = false;
    // Holds a full path once Confirm has succeeded, and means nothing before that.
    std::string mChosen;
    bool mReplacing = false;
};

// The folder the caller gave, or empty.
std::string CallersFolder(AEDesc* location)
{
    // A file specification of exactly the right size is tried first. If it yields no path, the
    // general conversion below gets its turn.
    if (location && location->descriptorType == typeFSS && AEGetDescDataSize(location) == sizeof(FSSpec)) {
        FSSpec spec;
        AEGetDescData(location, &spec, sizeof spec);
        std::string path;
        if (files::PathFromFSSpec(spec, path) == noErr) return IsDir(path) ? path : Parent(path);
    }
    std::string path;
    // A location that names a file stands for the folder holding it. An empty answer makes
    // RunDialog treat the dialog as started without a caller's folder.
    if (location && ae::PathFromDesc(*location, &path)) return IsDir(path) ? path : Parent(path);
    return {};
}

// The caller's folder wins, then the remembered one, then documents, then home. None is checked
// here; Enter replaces one that no longer exists.
std::string StartFolder(const std::string& callersFolder)
{
    if (!callersFolder.empty()) return callersFolder;
    if (!gStartFolder.empty()) return gStartFolder;
    // The user's documents, where nothing else says.
    const std::string documents = FolderOfType(kDocumentsFolderType);
    return documents.empty() ? files::HomeFolderPath() : documents;
}

OSErr Reply(NavReplyRecord* reply, const std::string& path, bool replacing)
{
    *reply = NavReplyRecord{};
    FSSpec spec;
    const OSErr err = files::FSSpecFromPath(path, &spec);
    // A file that isn't there yet is normal when saving, so fnfErr is let through and the
    // specification is used all the same.
    if (err != noErr && err != fnfErr) return err;
    AECreateList(nullptr, 0, false, &reply->selection);
    // Index 0 appends to the list, which ends up holding this one item.
    AEPutPtr(&reply->selection, 0, typeFSS, &spec, sizeof spec);
    reply->validRecord = true;
    reply->replacing = replacing;
    return noErr;
}

// The reply is reset before the dialog runs, so a cancelled or failed call leaves it at its
// defaults and not with an earlier answer. Null options are replaced by default ones.
OSErr RunDialog(Mode mode, AEDesc* location, NavReplyRecord* reply, NavDialogOptions* options, NavEventUPP eventProc,
                NavObjectFilterUPP filter, NavTypeListHandle types, void* userData)
{
    if (!reply) return paramErr;
    *reply = NavReplyRecord{};
    NavDialogOptions defaults;
    FileDialog dialog(mode, options ? *options : defaults, filter, types, eventProc, userData);
    std::string chosen;
    bool replacing = false;
    const std::string callers = CallersFolder(location);
    const OSErr err = dialog.Run(StartFolder(callers), !callers.empty(), &chosen, &replacing);
    if (err != noErr) return err;
    return Reply(reply, chosen, replacing);
}

}  // namespace

// There is nothing to load or release, so these succeed without doing anything and needn't be
// paired.
OSErr NavLoad() { return noErr; }
OSErr NavUnload() { return noErr; }
Boolean NavServicesAvailable() { return true; }

OSErr NavGetDefaultDialogOptions(NavDialogOptions* o)
{
    if (!o) return paramErr;
    *o = NavDialogOptions{};
    return noErr;
}

// The unnamed argument is ignored; userData reaches both the filter and the event callback.
OSErr NavGetFile(AEDesc* location, NavReplyRecord* reply, NavDialogOptions* options, NavEventUPP eventProc, void*,
                 NavObjectFilterUPP filter, NavTypeListHandle types, void* userData)
{
    return RunDialog(Mode::Open, location, reply, options, eventProc, filter, types, userData);
}

OSErr NavChooseFile(AEDesc* location, NavReplyRecord* reply, NavDialogOptions* options, NavEventUPP eventProc, void*,
                    NavObjectFilterUPP filter, NavTypeListHandle types, void* userData)
{
    return RunDialog(Mode::Choose, location, reply, options, eventProc, filter, types, userData);
}

// The two type arguments are ignored. With no filter and no type list, the dialog lists all
// entries that aren't hidden.
OSErr NavPutFile(AEDesc* location, NavReplyRecord* reply, NavDialogOptions* options, NavEventUPP eventProc, OSType,
                 OSType, void* userData)
{
    return RunDialog(Mode::Save, location, reply, options, eventProc, nullptr, nullptr, userData);
}

// Writes and moves nothing; it only reports whether the reply holds a valid choice.
OSErr NavCompleteSave(NavReplyRecord* reply, UInt16) { return reply && reply->validRecord ? noErr : paramErr; }

// Releases the list made by Reply. Clearing validRecord makes a later NavCompleteSave on the same
// reply answer paramErr.
OSErr NavDisposeReply(NavReplyRecord* reply)
{
    if (!reply) return paramErr;
    AEDisposeDesc(&reply->selection);
    reply->validRecord = false;
    return noErr;
}

namespace nav {

// The type stored with the file wins over its extension. When neither says anything the answer is
// 0, which in a dialog matches only a list holding 0 or '****'.
OSType FileTypeOf(const std::string& path)
{
    FSSpec spec;
    if (files::FSSpecFromPath(path, &spec) == noErr) {
        FInfo info;
        // A type of zero or four spaces counts as not set and leaves the decision to the
        // extension.
        if (FSpGetFInfo(&spec, &info) == noErr && info.fdType != 0 && info.fdType != '    ') return info.fdType;
    }
    const auto dot = path.find_last_of('.');
    // A dot followed by a slash belongs to a folder's name, so "/a.b/readme" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return 0;
    std::string ext = path.substr(dot + 1);
    // Makes "JPG" match "jpg". The cast matters because tolower is undefined for negative values,
    // which bytes above 127 can be.
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The program's own documents, then the kinds every program knows.
    if (const OSType own = files::DocumentTypeForExtension(ext)) return own;
    struct Map {
        const char* ext;
        OSType type;
    } static const maps[] = {{"txt", 'TEXT'}, {"csv", 'TEXT'}, {"jpg", 'JPEG'}, {"jpeg", 'JPEG'},
                             {"png", 'PNGf'}, {"pict", 'PICT'}, {"pct", 'PICT'}, {"gif", 'GIFf'},
                             {"tif", 'TIFF'}, {"tiff", 'TIFF'}};
    for (const auto& m : maps)
        if (ext == m.ext) return m.type;
    return 0;
}

// The path is stored unchecked. An empty one brings back the start in the documents folder.
void SetStartFolder(const std::string& path) { gStartFolder = path; }

}  // namespace nav
