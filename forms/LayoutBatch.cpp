#include "forms/LayoutBatch.h"

#include <windows.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "forms/Errors.h"
#include "forms/WinControl.h"

namespace forms {

TLayoutBatch::TLayoutBatch(TWinControl& Root) {
    if (Root.LayoutBatch()) return;  // an outer batch applies
    FRoot = &Root;
    Root.FBatch = this;
}

TLayoutBatch::~TLayoutBatch() {
    try {
        Apply();
    } catch (...) {
        Close();
    }
}

void TLayoutBatch::Defer(TWinControl& Control, unsigned What) {
    if (Control.FDeferredIn != this) {
        FPending.push_back(&Control);
        Control.FDeferredIn = this;
    }
    Control.FDeferred |= What;
}

void TLayoutBatch::Forget(TWinControl& Control) noexcept {
    FPending.erase(std::remove(FPending.begin(), FPending.end(), &Control), FPending.end());
    Control.FDeferredIn = nullptr;
    Control.FDeferred = 0;
}

void TLayoutBatch::Close() noexcept {
    for (TWinControl* C : FPending) {
        C->FDeferredIn = nullptr;
        C->FDeferred = 0;
    }
    FPending.clear();
    if (FRoot) FRoot->FBatch = nullptr;
    FRoot = nullptr;
}

void TLayoutBatch::Apply() {
    TWinControl* const Root = FRoot;
    if (Root == nullptr) return;
    struct TChange {
        TWinControl* Control;
        unsigned What;
    };
    std::vector<TChange> Changes;
    Changes.reserve(FPending.size());
    for (TWinControl* C : FPending) Changes.push_back(TChange{C, C->FDeferred});
    // Closed from here on: the window messages below, and whatever they lead to, act at once.
    Close();

    std::exception_ptr First;
    const auto Try = [&First](auto&& Step) {
        try {
            Step();
        } catch (...) {
            if (!First) First = std::current_exception();
        }
    };
    // The flags that give a window what the batch kept for it; 0 when it has it already.
    const auto FlagsFor = [](const TChange& C) -> UINT {
        UINT Flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS;
        if (!(C.What & kDeferBounds)) Flags |= SWP_NOMOVE | SWP_NOSIZE;
        if (C.What & kDeferVisibility) {
            const bool Shown = (GetWindowLongW(C.Control->FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
            if (Shown != C.Control->FVisible) Flags |= C.Control->FVisible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
        }
        const bool Nothing = (Flags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE) &&
                             !(Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
        return Nothing ? 0 : Flags;
    };
    const auto Place = [](HWND Wnd, const TBounds& B, UINT Flags) {
        if (!SetWindowPos(Wnd, nullptr, B.Left, B.Top, B.Width, B.Height, Flags)) ThrowLastError("SetWindowPos");
    };

    // The root first, in one call for its place and size, drawn as any window's move is (what it
    // uncovers of the windows behind it is theirs to redraw).
    for (const TChange& C : Changes) {
        if (C.Control != Root || !C.Control->FHandle) continue;
        if (const UINT Flags = FlagsFor(C)) Try([&] { Place(C.Control->FHandle, C.Control->FBounds, Flags); });
    }
    // Then the windows inside it, the children of one parent in one deferred batch, not drawn: the
    // whole tree is painted below.
    std::vector<bool> Done(Changes.size(), false);
    for (size_t I = 0; I < Changes.size(); ++I) {
        if (Done[I] || Changes[I].Control == Root) continue;
        const TWinControl* const Parent = Changes[I].Control->FParent;
        std::vector<std::pair<TWinControl*, UINT>> Group;
        for (size_t J = I; J < Changes.size(); ++J) {
            if (Done[J] || Changes[J].Control == Root || Changes[J].Control->FParent != Parent) continue;
            Done[J] = true;
            if (!Changes[J].Control->FHandle) continue;
            if (const UINT Flags = FlagsFor(Changes[J])) Group.emplace_back(Changes[J].Control, Flags | SWP_NOREDRAW);
        }
        if (Group.empty()) continue;
        Try([&] {
            HDWP Positions = BeginDeferWindowPos(static_cast<int>(Group.size()));
            for (size_t J = 0; J < Group.size() && Positions != nullptr; ++J) {
                const TBounds& B = Group[J].first->FBounds;
                Positions = DeferWindowPos(Positions, Group[J].first->FHandle, nullptr, B.Left, B.Top, B.Width,
                                           B.Height, Group[J].second);
            }
            if (Positions != nullptr) {
                if (!EndDeferWindowPos(Positions)) ThrowLastError("EndDeferWindowPos");
                return;
            }
            // The platform refused the batch (and dropped what it held): each window by itself.
            for (const auto& [C, Flags] : Group) Place(C->FHandle, C->FBounds, Flags);
        });
    }
    // The finished layout, painted once and at once.
    if (Root->FHandle)
        Try([&] {
            if (!RedrawWindow(Root->FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW))
                ThrowLastError("RedrawWindow");
        });
    if (First) std::rethrow_exception(First);
}

}  // namespace forms
