/*
 * Parses separated text on demand, keeping only offsets between calls. mPosition is the start of
 * the current field, mFieldSpan its length in the stream with its delimiter, and mLineEnd the
 * start of the next line; the last two are -1 until ReadField has found them. Getting a field
 * leaves mPosition alone, while NextField and NextLine move it. The indexed reader stores line
 * starts, jumps to one, walks to the column and then puts the reader's state back. CreateIndex
 * must run before its look-ups can find a field.
 */
#include "PowerPlantLibX/CSVFile/CSeparatedText.h"

#include <algorithm>
#include <cstring>

#include "PowerPlantLibX/Headers/UFailure.h"
#include "PowerPlantLibX/Utilities/JString.h"

namespace {
constexpr UInt8 kQuote = 0x22;
constexpr UInt8 kCR = 0x0D;
constexpr UInt8 kLF = 0x0A;
}  // namespace

CSeparatedText::CSeparatedText(LStream& in, unsigned char separator, unsigned char ignoreByte, SInt16 script)
    : mInput(in), mScript(script), mSeparator(separator), mIgnoreByte(ignoreByte)
{
    // The reader starts at the start of the stream, wherever the caller left its marker.
    mInput.SetMarker(0, streamFrom_Start);
}

CSeparatedText::~CSeparatedText() = default;

void CSeparatedText::Reset()
{
    // The cached counts and the unclosed quote flag survive a reset.
    mPosition = 0;
    mLineEnd = -1;
    mFieldSpan = -1;
}

template <class Sink>
SInt32 CSeparatedText::ReadField(Sink&& sink)
{
    // Once the position has reached the line end, nothing more is read until NextLine clears
    // mLineEnd, so one line's fields never run on into the next.
    if (mPosition == mLineEnd) return mFieldSpan < 0 ? 0 : mFieldSpan;

    mInput.SetMarker(mPosition, streamFrom_Start);
    const SInt32 length = mInput.GetLength();
    auto take = [&](UInt8& c) {
        if (mInput.GetMarker() >= length) return false;
        SInt32 n = 1;
        mInput.GetBytes(&c, n);
        return n == 1;
    };

    bool quoted = false;
    bool delimited = false;
    UInt8 d = 0;
    SInt32 consumed = 0;
    UInt8 c = 0;
    while (take(c)) {
        ++consumed;
        // This test comes before all the delimiter tests, so the second byte of a pair is consumed
        // without being compared with the quote or separator.
        if (IsLeadByteInScript(c, mScript)) {
            UInt8 unit[2] = {c, 0};
            UInt8 t = 0;
            if (take(t)) {
                ++consumed;
                unit[1] = t;
                sink(unit, 2);
            } else {
                sink(unit, 1);
            }
            continue;
        }
        // Only the very first byte can open a quoted field. Ignored bytes count as consumed, so a
        // quote that follows one is ordinary content.
        if (consumed == 1 && c == kQuote) {
            quoted = true;
            continue;
        }
        // Dropped from the content but still counted in the span, which has to match the distance
        // in the stream.
        if (c == mIgnoreByte) continue;
        if (!quoted) {
            if (c == kCR || c == kLF || c == mSeparator) {
                d = c;
                delimited = true;
                break;
            }
            sink(&c, 1);
            continue;
        }
        // For "a""b", with the comma as separator, the content is a"b and the span is 7, comma
        // included.
        if (c == kQuote) {
            UInt8 next = 0;
            if (!take(next)) {
                quoted = false;  // closed by the end of the input
                break;
            }
            ++consumed;
            if (next == kCR || next == kLF || next == mSeparator) {
                d = next;
                delimited = true;
                quoted = false;
                break;
            }
            if (next == kQuote) {
                sink(&c, 1);  // a doubled quote is one quote
                continue;
            }
            // A quote followed by text is kept; the byte after it is read again.
            --consumed;
            // The count and the marker step back together. Reading the byte again lets the loop
            // treat it as the first half of a two-byte character if it is one.
            mInput.SetMarker(-1, streamFrom_Marker);
            sink(&c, 1);
            continue;
        }
        sink(&c, 1);
    }
    if (quoted && !delimited) mUnclosedQuote = true;

    SInt32 span = consumed;
    // A second, different break byte belongs to the same line end. In a CR LF b the span is 3 and
    // the next line starts at 3, whereas LF LF ends two lines.
    if (delimited && (d == kCR || d == kLF)) {
        mLineEnd = mPosition + span;
        UInt8 next = 0;
        if (take(next) && (next == kCR || next == kLF) && next != d) {
            ++mLineEnd;
            ++span;
        }
    } else if (!delimited) {
        mLineEnd = length;
    }
    mFieldSpan = span;
    return span;
}

SInt32 CSeparatedText::GetField(LStream& out)
{
    return ReadField([&](const UInt8* bytes, SInt32 n) { out.WriteData(bytes, n); });
}

void CSeparatedText::GetField(void* buffer, SInt32& ioLength)
{
    if (ioLength < 0) ThrowAssert();
    auto* dst = static_cast<UInt8*>(buffer);
    const SInt32 room = buffer ? ioLength : 0;
    SInt32 stored = 0;
    bool full = false;
    ReadField([&](const UInt8* bytes, SInt32 n) {
        // Once one character has not fitted, later ones are refused even if they are shorter, so
        // the result is an unbroken start of the field. With room for 3 bytes and two double-byte
        // characters, 2 bytes are stored. The field is still read to its end, which sets the span.
        if (full) return;
        if (stored + n > room) {
            full = true;  // a character that does not fit is left out whole
            return;
        }
        std::memcpy(dst + stored, bytes, static_cast<std::size_t>(n));
        stored += n;
    });
    ioLength = stored;
}

void CSeparatedText::GetField(SInt16 bufferSize, unsigned char* pstr)
{
    if (!pstr) return;
    // One byte goes to the length, so a bufferSize of 32 leaves 31 for text; 255 is the most a
    // length byte can express.
    SInt32 room = std::max<SInt32>(0, bufferSize - 1);
    if (room > 255) room = 255;
    GetField(pstr + 1, room);
    pstr[0] = static_cast<unsigned char>(room);
}

SInt32 CSeparatedText::GetFieldLength()
{
    // The result is the span with quotes, ignored bytes and delimiter, not the size of the
    // content. Measuring also sets mLineEnd when this field ends the line, which NextLine and
    // GetFieldCount rely on.
    if (mFieldSpan < 0) ReadField([](const UInt8*, SInt32) {});
    return mFieldSpan;
}

void CSeparatedText::NextField()
{
    if (IsEndOfLine()) return;
    mPosition += GetFieldLength();
    mFieldSpan = -1;
}

void CSeparatedText::NextLine()
{
    // Lines are skipped field by field because a break inside quotes does not end the line.
    while (mLineEnd < 0) {
        const SInt32 before = mPosition;
        NextField();
        if (mPosition == before && mLineEnd < 0) break;  // cannot happen; never loop
    }
    if (mLineEnd >= 0) mPosition = mLineEnd;
    mLineEnd = -1;
    mFieldSpan = -1;
}

SInt32 CSeparatedText::GetFieldCount()
{
    if (mFieldCount >= 0) return mFieldCount;
    const SState saved = SaveState();
    Reset();
    SInt32 count = 0;
    for (;;) {
        ++count;
        GetFieldLength();
        if (mLineEnd >= 0) break;  // this field ended the first line
        NextField();
    }
    mFieldCount = count;
    RestoreState(saved);
    return mFieldCount;
}

SInt32 CSeparatedText::GetLineCount()
{
    if (mLineCount >= 0) return mLineCount;
    const SState saved = SaveState();
    Reset();
    SInt32 count = 0;
    // A final line break adds no line: a LF b and a LF b LF both count 2.
    while (Ready()) {
        NextLine();
        ++count;
    }
    mLineCount = count;
    RestoreState(saved);
    return mLineCount;
}

void CIndexedSepaText::CreateIndex(SInt32 maxLines)
{
    const SState saved = SaveState();
    Reset();
    mIndex.Flush();
    SInt32 added = 0;
    while (Ready() && added < maxLines) {
        mIndex.Add(mPosition);
        ++added;
        NextLine();
    }
    mIndex.Add(mPosition);
    // The count is recorded only when the limit exceeds the lines found, which proves the end was
    // reached. With 3 lines and a limit of 100 there are 4 entries, so mLineCount is 3; a limit of
    // 3 leaves it open whether more lines follow.
    if (maxLines >= static_cast<SInt32>(mIndex.GetCount())) mLineCount = static_cast<SInt32>(mIndex.GetCount()) - 1;
    RestoreState(saved);
}

bool CIndexedSepaText::PositionAt(SInt32 line, SInt32 column)
{
    // A line needs the entry after its own as its end, so the closing offset itself cannot be
    // asked for as a line.
    if (line < 0 || line + 1 >= static_cast<SInt32>(mIndex.GetCount())) return false;
    if (column < 0 || column >= GetFieldCount()) return false;
    mPosition = mIndex[line];
    mLineEnd = -1;
    mFieldSpan = -1;
    for (SInt32 i = 0; i < column; ++i) NextField();
    mLineEnd = mIndex[line + 1];
    // Past the end of a shorter line the field is empty.
    if (mPosition >= mLineEnd) mPosition = mLineEnd;
    return true;
}

void CIndexedSepaText::GetFieldAt(SInt32 line, SInt32 column, LStream& out)
{
    const SState saved = SaveState();
    if (PositionAt(line, column)) GetField(out);
    RestoreState(saved);
}

void CIndexedSepaText::GetFieldAt(SInt32 line, SInt32 column, void* buffer, SInt32& ioLength)
{
    if (ioLength < 0) ThrowAssert();
    const SState saved = SaveState();
    if (PositionAt(line, column)) GetField(buffer, ioLength);
    else ioLength = 0;
    RestoreState(saved);
}

void CIndexedSepaText::GetFieldAt(SInt32 line, SInt32 column, SInt16 bufferSize, unsigned char* pstr)
{
    if (!pstr) return;
    SInt32 room = std::max<SInt32>(0, bufferSize - 1);
    if (room > 255) room = 255;
    GetFieldAt(line, column, pstr + 1, room);
    pstr[0] = static_cast<unsigned char>(room);
}
