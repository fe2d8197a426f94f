#include "app/CFailureReport.h"

#include <new>

#include "PowerPlantLibX/Headers/Exception.h"
#include "platform/core/MacErrors.h"
#include "platform/core/PascalString.h"
#include "platform/framework/LException.h"
#include "platform/resources/Resources.h"

void GetErrorCodeMessage(SInt32 inCode, Str255 outText)
{
    if (inCode == memFullErr || inCode == -151 || inCode == -152) {
        GetIndString(outText, kAppStrings, kStrOutOfMemory);
        return;
    }
    GetIndString(outText, kAppStrings, kStrGeneralError);
    pstr::Append(outText, std::string_view("("));
    // A four-character code ('nilP', 'asrt') means something only as its four characters.
    const auto byte = [inCode](int shift) { return static_cast<UInt8>(static_cast<UInt32>(inCode) >> shift); };
    const bool fourChars = byte(24) >= 0x20 && byte(24) < 0x7F && byte(16) >= 0x20 && byte(16) < 0x7F &&
                           byte(8) >= 0x20 && byte(8) < 0x7F && byte(0) >= 0x20 && byte(0) < 0x7F;
    if (fourChars) {
        const char code[] = {static_cast<char>(byte(24)), static_cast<char>(byte(16)), static_cast<char>(byte(8)),
                             static_cast<char>(byte(0))};
        pstr::Append(outText, std::string_view(code, 4));
    } else {
        Str255 number;
        NumToString(inCode, number);
        pstr::Append(outText, number);
    }
    pstr::Append(outText, std::string_view(")"));
}

void GetFailureMessage(std::exception_ptr inFailure, Str255 outText)
{
    try {
        std::rethrow_exception(inFailure);
    } catch (const Exception& e) {
        pstr::Copy(outText, e.GetMessage());
    } catch (const LException& e) {
        GetErrorCodeMessage(e.GetErrorCode(), outText);
    } catch (SInt32 code) {
        GetErrorCodeMessage(code, outText);
    } catch (OSErr code) {
        GetErrorCodeMessage(code, outText);
    } catch (const std::bad_alloc&) {
        // Memory ran out outside the Memory Manager: the same message as memFullErr.
        GetErrorCodeMessage(memFullErr, outText);
    } catch (...) {
        GetIndString(outText, kAppStrings, kStrGeneralError);
    }
}
