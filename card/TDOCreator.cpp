/*
 * Turns a C++ type into its stripped class name and has the site create an object under that name.
 */
#include "card/TDOCreator.h"

#include <string>

#include "card/CDOAutoText.h"
#include "card/CDOPicture.h"
#include "card/CDOSender.h"
#include "card/CSiteView.h"
#include "card/ClassName.h"
#include "platform/framework/LException.h"

void TDOHolderBase::assign(CSiteView& inSite, const std::type_info& inType)
{
    const LStr255 name = StripClassName(inType.name());
    mObject = &inSite.addObjectByName(std::string(name.View()).c_str(), false);
}

template <class T>
TDOCreator<T>::TDOCreator(CSiteView& inSite, Boolean inRequired)
{
    assign(inSite, typeid(T));
    if (inRequired && mObject == nullptr) Throw_(err_AssertFailed);
}

// The constructor's body is visible only in this source, so each class used with TDOCreator needs
// an instantiation here.
template class TDOCreator<CDOAutoText>;
template class TDOCreator<CDOSender>;
template class TDOCreator<CDOPicture>;
