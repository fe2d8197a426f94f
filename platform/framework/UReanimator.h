#pragma once
// Builds object trees from view resources ('PPob'): every object through the class registry,
// panes into their views, commanders under their commanders, attachments onto their hosts;
// FinishCreate runs once the whole tree stands.

#include "platform/framework/FrameworkTypes.h"
#include "platform/framework/URegistrar.h"

class LView;
class LCommander;
class LListener;

class UReanimator {
public:
    // The outermost object of resource inResType/inResID. Throws resNotFound when the resource
    // is missing, 'vwdt' when it is damaged (an object after the first, or inside another, that
    // would belong to no view, commander or host is damage too), 'clid' for an unregistered
    // class; a constructor's failure passes through. Nothing built is left over when it throws.
    static SReanimated ReadObjects(ResType inResType, ResIDT inResID);
    static SReanimated ObjectsFromBytes(const UInt8* inBytes, UInt32 inLength);

    // A view (or any pane) from a 'PPob', inside inSuperView under inSuperCommander; the
    // defaults of the framework are as they were afterwards.
    static LPane* CreatePane(ResIDT inPPobID, LView* inSuperView, LCommander* inSuperCommander);
    static LView* CreateView(ResIDT inPPobID, LView* inSuperView, LCommander* inSuperCommander);
    template <class T>
    static T* CreateView(ResIDT inPPobID, LView* inSuperView, LCommander* inSuperCommander)
    {
        LPane* pane = CreatePane(inPPobID, inSuperView, inSuperCommander);
        return CastOrDelete<T>(pane);
    }

    // Makes inListener hear every broadcaster among the panes of inView (deep).
    static void LinkListenerToBroadcasters(LListener* inListener, LView* inView);

    template <class T>
    static T* CastOrDelete(LPane* inPane);
};

#include "platform/framework/LException.h"
#include "platform/framework/LPane.h"

template <class T>
T* UReanimator::CastOrDelete(LPane* inPane)
{
    T* typed = dynamic_cast<T*>(inPane);
    if (typed == nullptr && inPane != nullptr) {
        delete inPane;
        Throw_(err_NilPointer);
    }
    return typed;
}
