/*
 * Expands numbered marks in one pass and then cuts the result to a length limit; FillMessage
 * relies on FillMarks for the expansion.
 */
#include "PowerPlantLibX/Dialogs/UMessageText.h"

#include "platform/core/PascalString.h"
#include "platform/text/CP932.h"

std::string FillMarks(std::string_view inPattern, std::initializer_list<std::string_view> inValues)
{
    std::string text;
    text.reserve(inPattern.size());
    for (std::size_t at = 0; at < inPattern.size();) {
        const std::size_t n = cp932::CharLength(inPattern, at);
        if (n == 1 && inPattern[at] == '^' && at + 1 < inPattern.size()) {
            const char digit = inPattern[at + 1];
            if (digit >= '0' && digit <= '9' && static_cast<std::size_t>(digit - '0') < inValues.size()) {
                // With the values 3 and 7, "^0 of ^1" becomes "3 of 7"; a ^ inside a value is not
                // expanded again.
                text += inValues.begin()[digit - '0'];
                at += 2;
                continue;
            }
        }
        text.append(inPattern, at, n);
        at += n;
    }
    return text;
}

void FillMessage(Str255 outText, ConstStr255Param inPattern, std::initializer_list<std::string_view> inValues,
                 UInt8 inLimit)
{
    // The full result lives in its own string before outText is written, which lets outText be
    // inPattern.
    const std::string text = FillMarks(pstr::View(inPattern), inValues);
    pstr::Assign(outText, std::string_view(text).substr(0, cp932::FitLength(text, inLimit)), inLimit);
}
