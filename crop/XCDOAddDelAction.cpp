/*
 * Builds the exception with a fixed Pascal string, whose length byte 0x1b counts 27 characters.
 */
#include "crop/XCDOAddDelAction.h"

XCDOAddDelAction::XCDOAddDelAction()
    : Exception(reinterpret_cast<const unsigned char*>("\x1bmObject is already deleted."))
{
}
