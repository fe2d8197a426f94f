/*
 * Turns a caught failure into the text of a message box. GetFailureMessage sorts the failure by
 * type: some carry their own message, some get a fixed string, and those that are only a number go
 * on to GetErrorCodeMessage.
 */
#include "app/CFailureReport.h"

#include <new>

#include "PowerPlantLibX/Dialogs/CMessageBox.h"
#include "PowerPlantLibX/Headers/Exception.h"
#include "PowerPlantLibX/TWAIN/XTwain.h"
#include "PowerPlantLibX/Utilities/CPrintSession.h"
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
    Str255 code;
    ErrorCodeText(inCode, code);
    pstr::Append(outText, code);
    pstr::Append(outText, std::string_view(")"));
}

void GetFailureMessage(std::exception_ptr inFailure, Str255 outText)
{
    try {
        // Rethrowing is the one way to learn the type behind an exception_ptr, and a null one must
        // not be passed. Handlers are tried from top to bottom, so a derived class has to stand
        // above its base.
        std::rethrow_exception(inFailure);
    } catch (const XPrintSession&) {
        GetIndString(outText, kAppStrings, kStrPrintFailure);
    } catch (const XTwain& e) {
        // The scanner's message, from its string list.
        pstr::Copy(outText, e.GetMessage());
    } catch (const Exception& e) {
        pstr::Copy(outText, e.GetMessage());
    } catch (const LException& e) {
        GetErrorCodeMessage(e.GetErrorCode(), outText);
    } catch (SInt32 code) {
        // Thrown integers match by exact type, without conversion, so SInt32 and OSErr each need a
        // handler.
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
