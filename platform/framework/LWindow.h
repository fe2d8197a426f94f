/*
 * Declares the window class with its attribute flags and the record that describes a new window.
 * The record is filled in by the caller or read from a stream, and MakeMacWindow turns either one
 * into a toolbox window. Mouse, update and cursor events enter through HandleClick, HandleUpdate
 * and AdjustCursor, while the Inval and Valid overrides report areas back to the toolbox. Objects
 * must come from new, because DoClose deletes them.
 */
#pragma once
// A window: the root view of its panes and a commander between the application and them.

#include "platform/framework/LCommander.h"
#include "platform/framework/LView.h"

struct WindowRecord;
using WindowPtr = WindowRecord*;

// The stream constructor reads these bits straight from resource data, so changing a value changes
// the meaning of existing resources.
enum : UInt32 {
    windAttr_CloseBox = 0x0001,
    windAttr_TitleBar = 0x0002,
    windAttr_Resizable = 0x0004,
    windAttr_Zoomable = 0x0008,
    windAttr_Modal = 0x0010,
    windAttr_Floating = 0x0020,
    windAttr_InitiallyVisible = 0x0040,
    windAttr_Enabled = 0x0080,
    windAttr_Targetable = 0x0100,
    windAttr_GetSelectClick = 0x0200,
    windAttr_HideOnSuspend = 0x0400,
    windAttr_EraseOnUpdate = 0x0800,
    // Adds up to 0x09C3. Resizing, zooming and passing on the selecting click are not included and
    // must be asked for.
    windAttr_Regular = windAttr_CloseBox | windAttr_TitleBar | windAttr_Enabled | windAttr_Targetable |
                       windAttr_EraseOnUpdate | windAttr_InitiallyVisible,
};

struct SWindowInfo {
    PaneIDT paneID = 0;
    Str255 title{};
    Rect bounds{};  // content, global; top and left -1 centre it
    SInt16 procID = 0;
    UInt32 attributes = windAttr_Regular;
    SInt16 minWidth = 32, minHeight = 32, maxWidth = 32767, maxHeight = 32767;
    SInt32 userCon = 0;
};

class LWindow : public LView, public LCommander {
public:
    enum { class_ID = 'wind' };

    // Builds the window of 'PPob' inWindowID under inSuperCommander.
    static LWindow* CreateWindow(ResIDT inWindowID, LCommander* inSuperCommander);
    // The window object of a toolbox window, or null.
    static LWindow* FetchWindowObject(WindowPtr inWindow);

    LWindow(const SWindowInfo& inInfo, LCommander* inSuperCommander);
    explicit LWindow(LStream* inStream);
    ~LWindow() override;

    WindowPtr GetMacWindow() const { return mMacWindowP; }
    GrafPtr GetMacPort() const override;
    UInt32 GetAttributes() const { return mAttributes; }
    // True when at least one bit of the argument is set, so a combined mask does not test for all
    // of its flags.
    Boolean HasAttribute(UInt32 inAttribute) const { return (mAttributes & inAttribute) != 0; }

    // Title.
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

    void Show() override;
    void Hide() override;
    // Brings the window to the front and activates it, without showing a hidden one.
    virtual void Select();
    void Activate() override;
    void Deactivate() override;

    // Content bounds in global coordinates.
    virtual void GetGlobalBounds(Rect& outBounds) const;
    // The common path for moving and sizing: ResizeWindowTo and MoveWindowTo both end here, so an
    // override sees them too. Dragging, growing and zooming by mouse do not pass through it.
    virtual void DoSetBounds(const Rect& inBounds);
    void ResizeWindowTo(SInt16 inWidth, SInt16 inHeight);
    void MoveWindowTo(SInt16 inLeft, SInt16 inTop);

    // Draws what is invalid now, without waiting for an update event.
    virtual void UpdatePort();
    virtual void HandleUpdate();

    virtual void HandleClick(const EventRecord& inMacEvent, SInt16 inPart);
    virtual void ClickInContent(const EventRecord& inMacEvent);
    virtual void ClickInDrag(const EventRecord& inMacEvent);
    virtual void ClickInGrow(const EventRecord& inMacEvent);
    virtual void ClickInGoAway(const EventRecord& inMacEvent);
    virtual void ClickInZoom(const EventRecord& inMacEvent, SInt16 inZoomDirection);

    // Closes only if AttemptQuitSelf agrees; DoClose asks nothing.
    virtual void AttemptClose();
    virtual void DoClose();

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    void InvalPortRect(const Rect* inRect) override;
    void InvalPortRgn(RgnHandle inRgn) override;
    void ValidPortRect(const Rect* inRect) override;
    void ValidPortRgn(RgnHandle inRgn) override;
    void GlobalToPortPoint(Point& ioPoint) const override;
    void PortToGlobalPoint(Point& ioPoint) const override;

    void AdjustCursor(Point inGlobalPt, const EventRecord& inMacEvent);

protected:
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void MakeMacWindow(const SWindowInfo& inInfo);
    // The update region in port coordinates (a new region).
    RgnHandle CopyUpdateRegion() const;

    // Owned: set by MakeMacWindow and disposed of in the destructor.
    WindowPtr mMacWindowP = nullptr;
    UInt32 mAttributes = windAttr_Regular;
    // Content size limits, applied by DoSetBounds and handed to GrowWindow.
    SDimension16 mMinSize{32, 32};
    SDimension16 mMaxSize{32767, 32767};
};
