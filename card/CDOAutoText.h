#pragma once
// The card's text object: lines in one font, horizontal or vertical, with shadow or outline and
// two colours; sized in points at the printed size, or to the largest size that fits its frame.
// The sender block and the address fields build on it.

#include "card/CDisplayObject.h"
#include "card/MString.h"
#include "platform/qd/QDTypes.h"

class CDOAutoText : public CDisplayObject {
public:
    // The largest fixed size, in points: what the text dialog takes (three digits). A record with
    // a fixed size beyond it, or below -1 (not known yet), is damaged: drawn at the big size or
    // exported it would be no text size at all.
    static constexpr SInt16 kMaxFixedSize = 999;

    CDOAutoText();
    CDOAutoText(LStream* inStream, SInt16 inVersion);
    CDOAutoText(const CDOAutoText& inOriginal);
    ~CDOAutoText() override;

    static CDisplayObject& creator(LStream* inStream, SInt16 inVersion);

    CDisplayObject* makeClone() const override { return new CDOAutoText(*this); }
    void saveToStream(LStream& s) const override;
    void onDoubleClick() override;

    // The text dialog, installed by the program: edits the object given and answers whether
    // the user confirmed. Without one a double click edits nothing.
    using TextDialog = Boolean (*)(CDOAutoText& ioText);
    static void SetTextDialog(TextDialog inDialog) { sTextDialog = inDialog; }
    static TextDialog GetTextDialog() { return sTextDialog; }

    void SetSize(SInt16 inSize);
    void SetAutoSize(Boolean inAuto);
    void setVertical(Boolean inVertical);
    void setShadow(Boolean inShadow);
    void setOutline(Boolean inOutline);
    void setStyle(UInt8 inStyle);
    virtual void setFontName(ConstStr255Param inName);
    void setText(const MString& inText);
    void setColor(const RGBColor& inColor);
    void setBackColor(const RGBColor& inColor);

    void getText(MString& outText) const { outText.assign(mLines); }
    const MStringList& getLines() const { return mLines; }
    Boolean isVertical() const { return mVertical; }
    Boolean hasShadow() const { return mShadow; }
    Boolean hasOutline() const { return mOutline; }
    UInt8 getStyle() const { return mStyle; }
    ConstStringPtr getFontName() const { return mFontName; }
    const RGBColor& getColor() const { return mTextColor; }
    const RGBColor& getBackColor() const { return mBackColor; }
    Boolean isAutoSize() const { return mAutoSize; }
    SInt16 getStoredSize() const { return mSize; }
    SInt16 getMaxCharCount() const { return mMaxCharCount; }
    SInt16 getLineCount() const { return mLineCount; }

    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void calcCharCount();
    // The size: stored, or fitted to the frame in the current view (-1 without a port).
    SInt16 getSize();
    void calcSize(const Rect& inFrame);
    // The pixel size the text is drawn at in the present view.
    SInt16 drawingSize();

    // Appends the field in full width, after the separator when out holds text already; true
    // only when the separator was appended. The texts composed from records are built with it.
    static Boolean appendText(MString& out, ConstStr255Param inField, const char* inSeparator);

protected:
    void DrawSelf() override;
    // The number of the font named by the object (0, the system font, for no name).
    SInt16 fontNumber() const;
    // Only when something that changes the layout changed.
    void resetSize();

    Boolean mVertical = false;
    Boolean mShadow = false;
    Boolean mOutline = false;
    UInt8 mStyle = 0;
    Str255 mFontName{};
    MStringList mLines;
    RGBColor mTextColor{0, 0, 0};
    RGBColor mBackColor{0xFFFF, 0xFFFF, 0xFFFF};
    SInt16 mSize = -1;
    SInt16 mMaxCharCount = 1;
    SInt16 mLineCount = 1;
    Boolean mAutoSize = true;

    static inline TextDialog sTextDialog = nullptr;
};

LStream& operator>>(LStream& s, RGBColor& outColor);
LStream& operator<<(LStream& s, const RGBColor& inColor);
