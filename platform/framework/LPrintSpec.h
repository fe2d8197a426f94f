#pragma once
// The framework's print specification: a page format and print settings that outlive print
// sessions, and the session while one is open. Rectangles are in the page format's resolution.

#include <string>

#include "platform/print/Printing.h"

class LPrintSpec {
public:
    LPrintSpec();
    ~LPrintSpec();
    LPrintSpec(const LPrintSpec&) = delete;
    LPrintSpec& operator=(const LPrintSpec&) = delete;

    // Sessions nest: only the outermost BeginSession opens one, its EndSession closes it.
    // Failures throw LException with the printing error.
    void BeginSession();
    void EndSession();
    Boolean IsInSession() const { return mSession != nullptr; }
    PMPrintSession GetPrintSession() const { return mSession; }

    // Made on first use (validated against the session when one is open).
    PMPageFormat GetPageFormat();
    PMPrintSettings GetPrintSettings();

    // The whole sheet and its printable area, rounded to whole units.
    void GetPaperRect(Rect& outRect);
    void GetPageRect(Rect& outRect);

    // Pages first to last of the job (kPMPrintAllPages: to the end) and the number of copies.
    void SetPrintJobParams(UInt32 inFirstPage, UInt32 inLastPage, UInt32 inCopies);
    void GetPrintJobParams(UInt32& outFirstPage, UInt32& outLastPage, UInt32& outCopies);

    // The page format as a block that documents keep; a block that is not one leaves it unchanged.
    Handle GetPrintRecord();
    void SetPrintRecord(Handle inRecord);

private:
    PMPrintSession mSession = nullptr;
    SInt32 mSessionDepth = 0;
    PMPageFormat mPageFormat = nullptr;
    PMPrintSettings mPrintSettings = nullptr;
};

// Opens a session on a print specification for its lifetime.
class StPrintSession {
public:
    explicit StPrintSession(LPrintSpec& inSpec);
    ~StPrintSession();
    StPrintSession(const StPrintSession&) = delete;
    StPrintSession& operator=(const StPrintSession&) = delete;

private:
    LPrintSpec& mSpec;
};
