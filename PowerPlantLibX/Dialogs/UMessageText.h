#pragma once
// Messages of the resources with their marks filled in: ^0 takes the first value, ^1 the second
// and so on, at every place the mark stands. The text is read character by character (a
// double-byte character's second byte may be a '^') and never as a format of its own: a mark
// without a value and any other '^' stay as they are.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/MacTypes.h"

std::string FillMarks(std::string_view inPattern, std::initializer_list<std::string_view> inValues);
// The filled text as a length-prefixed string of at most inLimit bytes, cut between characters.
// outText may be inPattern.
void FillMessage(Str255 outText, ConstStr255Param inPattern, std::initializer_list<std::string_view> inValues,
                 UInt8 inLimit = 255);
