/*
 * Switches the current resource file for one scope; nested objects must end in reverse order.
 */
#include "address/CCurResFile.h"

#include "platform/resources/Resources.h"

CCurResFile::CCurResFile(SInt16 refNum) : mSaved(CurResFile()) { UseResFile(refNum); }

CCurResFile::~CCurResFile() { UseResFile(mSaved); }
