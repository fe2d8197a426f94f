#pragma once
// Typed lookup of a sub-pane by pane ID. The handle owns nothing: the pane belongs to its view.

#include <type_traits>

#include "platform/framework/LException.h"
#include "platform/framework/LView.h"

template <class T>
class TPane {
public:
    TPane() = default;
    TPane(LView* view, PaneIDT id, Boolean required) { Assign(view, id, required); }
    TPane(LPane* pane, Boolean required) { Assign(pane, required); }

    void Assign(LPane* pane, Boolean required)
    {
        if constexpr (std::is_same_v<T, LPane>) mPane = pane;
        else mPane = dynamic_cast<T*>(pane);
        if (required && mPane == nullptr) Throw_(err_NilPointer);
    }
    void Assign(LView* view, PaneIDT id, Boolean required)
    {
        // A null view is a caller's fault, reported like a missing pane.
        if (view == nullptr) {
            mPane = nullptr;
            Throw_(err_NilPointer);
        }
        Assign(view->FindPaneByID(id), required);
    }

    Boolean Assigned() const { return mPane != nullptr; }
    T* operator->() const { return mPane; }
    T* Get() const { return mPane; }
    operator T*() const { return mPane; }

private:
    T* mPane = nullptr;
};
