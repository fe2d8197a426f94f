#pragma once
// A reader of separated text (comma-separated files) that walks a stream field by field and
// line by line without holding the file in memory. Text is Shift-JIS: a double-byte character
// is never split and its second byte is never taken for a delimiter.
//
// Quoting: a field that starts with a double quote is quoted; inside it separators and line
// breaks are content, a doubled quote is one quote, and the quote followed by a separator, a
// line break or the end closes the field. A quoted field still open at the end of the input
// ends there and is noted (HadUnclosedQuote). Line breaks are CR, LF, CR LF or LF CR.

#include "PowerPlantLibX/Array/CTArray.h"
#include "PowerPlantLibX/Utilities/CBufferedStream.h"
#include "platform/framework/LStream.h"

class CSeparatedText {
public:
    // The caller's stream must outlive the reader. script -1 means the system script.
    CSeparatedText(LStream& in, unsigned char separator, unsigned char ignoreByte, SInt16 script);
    virtual ~CSeparatedText();
    CSeparatedText(const CSeparatedText&) = delete;
    CSeparatedText& operator=(const CSeparatedText&) = delete;

    // The current field's content; answers the field span. At the end of a line nothing is
    // written. Every call reads from the field's start, so calling again gives the same field.
    virtual SInt32 GetField(LStream& out);
    // Stores what fits in the buffer, never half a character; ioLength becomes the bytes
    // stored. A null buffer only measures. A negative length throws 'asrt'.
    virtual void GetField(void* buffer, SInt32& ioLength);
    virtual void NextField();
    virtual void NextLine();
    // Fields of the first line.
    virtual SInt32 GetFieldCount();
    virtual SInt32 GetLineCount();

    // At most bufferSize - 1 bytes (and at most 255) as a length-prefixed string.
    void GetField(SInt16 bufferSize, unsigned char* pstr);
    SInt32 GetFieldLength();
    void Reset();
    bool Ready() const { return mPosition < mInput.GetLength(); }
    bool IsEndOfLine() const { return mPosition == mLineEnd; }
    // Whether a quoted field ran to the end of the input without its closing quote.
    bool HadUnclosedQuote() const { return mUnclosedQuote; }

protected:
    struct SState {
        SInt32 position;
        SInt32 lineEnd;
        SInt32 fieldSpan;
    };
    SState SaveState() const { return {mPosition, mLineEnd, mFieldSpan}; }
    void RestoreState(const SState& s)
    {
        mPosition = s.position;
        mLineEnd = s.lineEnd;
        mFieldSpan = s.fieldSpan;
    }

    // Reads the field at the position, handing each character (one or two bytes) to sink.
    template <class Sink>
    SInt32 ReadField(Sink&& sink);

    CReadBufferedStream mInput;
    SInt16 mScript;
    unsigned char mSeparator;
    unsigned char mIgnoreByte;
    SInt32 mPosition = 0;
    SInt32 mLineEnd = -1;
    SInt32 mFieldSpan = -1;
    SInt32 mFieldCount = -1;
    SInt32 mLineCount = -1;
    bool mUnclosedQuote = false;
};

// Adds an index of line starts, so that any field of any line can be fetched directly.
class CIndexedSepaText : public CSeparatedText {
public:
    using CSeparatedText::CSeparatedText;

    // Indexes up to maxLines lines from the start.
    virtual void CreateIndex(SInt32 maxLines);
    // Nothing unless line is indexed and 0 <= column < GetFieldCount(); columns past the end
    // of a shorter line come out empty.
    virtual void GetFieldAt(SInt32 line, SInt32 column, LStream& out);
    virtual void GetFieldAt(SInt32 line, SInt32 column, void* buffer, SInt32& ioLength);
    void GetFieldAt(SInt32 line, SInt32 column, SInt16 bufferSize, unsigned char* pstr);

    SInt32 GetIndexedLineCount() const { return static_cast<SInt32>(mIndex.GetCount()) - 1; }

private:
    bool PositionAt(SInt32 line, SInt32 column);

    CTArray<SInt32> mIndex;  // line starts, then one end offset
};
