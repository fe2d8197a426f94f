#pragma once
// Lays out the name of an address record: the honorifics lined up at the end, a joint name whose
// given name starts level with the main given name under a family name written once.

#include "PowerPlantLibX/Utilities/CRatio.h"
#include "address/SAddressData.h"
#include "card/MString.h"
#include "card/STextSpec.h"
#include "platform/qd/QDTypes.h"

// Whether the text holds a half-width or full-width space.
Boolean isName2Custum(const MString& inText);
// Splits the full name at its first space into surname and given name (left in ioFullName);
// outLong = surname, a full-width space and the longer of the given name and the joint name.
// Without a space outLong is the whole name and nothing else changes.
void getLongName(MString& outSurname, MString& outLong, MString& ioFullName, const MString& inJoint);

class CNameDrawer {
public:
    void setAddressData(const SAddressData& inRecord, Boolean inIsSender);

    // The addressee's name; dmToPixel converts tenths of a millimetre along the writing axis.
    void draw(const Rect& inFrame, STextSpec& ioSpec, const CRatio& inDMToPixel) const;
    // The sender's name in the sender block.
    void draws(const Rect& inFrame, STextSpec& ioSpec) const;

    const MStringList& sizingLines() const { return mSizingLines; }
    void clearSizingText() { mSizingLines.setText(MString()); }
    const MString& surname() const { return mSurname; }
    const MString& longName() const { return mLongName; }
    const MString& name() const { return mName; }
    Boolean hasPosition() const { return mPosition.length() > 0; }

private:
    // Honorific block and the names of one person or of two without a shared surname; answers
    // the rectangle left for the names.
    Rect drawHonorifics(const Rect& inR, STextSpec& ioSpec) const;
    void drawShared(Rect inR, STextSpec& ioSpec) const;

    MString mName;
    MString mJointName;
    MString mHonorific;
    MString mJointHonorific;
    MString mLongName;
    MString mSurname;
    MStringList mSizingLines;
    MString mPosition;
};
