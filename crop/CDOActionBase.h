#pragma once
// An undoable edit of a draw site, made before it is posted. While a group is open, posting
// adds the action to it; otherwise the action goes up the target's commander chain to the
// undoer. Menu texts come from string list 30001 so that the word order fits the language.

#include <string>

#include "platform/framework/LAction.h"

class CDrawObject;
class CDrawSiteView;

inline constexpr ResIDT STRx_DOActionNames = 30001;

class CDOActionBase : public LAction {
public:
    CDOActionBase(ConstStr255Param inName, CDrawObject* inObject);

    void Redo() override;
    void Undo() override;
    void GetDescription(Str255 outRedoString, Str255 outUndoString) const override;
    // May delete the action; the caller must not touch it afterwards.
    virtual void Post();

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& inName) { mName = inName; }
    CDrawSiteView* GetSite() const { return mSite; }
    void SetSite(CDrawSiteView* inSite) { mSite = inSite; }
    void SetManagesSelection(Boolean inManages) { mManagesSelection = inManages; }

    // The text of an undo or redo item: the word and the name in the order the list's
    // language wants.
    static void MakeDescription(SInt16 inWordIndex, const char* inEnglishWord, const std::string& inName,
                                Str255 outText);

protected:
    std::string mName;
    Boolean mManagesSelection = true;
    CDrawSiteView* mSite = nullptr;
};
