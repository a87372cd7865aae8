#pragma once

#include <vector>

namespace forms {

class TWinControl;

// One re-layout of a control (the root) and every control inside it, given to the windows at once.
// While the batch is open, the bounds and visibility the controls are given (by their setters and by
// their parents' alignment) stay in the controls, and Repaint and PaintNow draw nothing. At Apply (or
// at the end of the scope) the root's window takes its final place and size in one window-position
// call, the windows inside it theirs in one deferred window-position batch per parent, without being
// drawn, and then the whole tree is painted once, at once. A control moved several times by a
// re-layout so moves its window once, nothing is drawn in a half-done layout, and once Apply returns
// the screen shows the finished one.
// A batch on a control that one is open on already (its own or a parent's) does nothing: the outer one
// applies. The root must outlive the batch.
class TLayoutBatch {
public:
    explicit TLayoutBatch(TWinControl& Root);
    // Applies what Apply has not, discarding failures.
    ~TLayoutBatch();
    TLayoutBatch(const TLayoutBatch&) = delete;
    TLayoutBatch& operator=(const TLayoutBatch&) = delete;

    // Gives the windows their bounds and visibility and paints the tree; the batch is closed after it.
    // Every window is tried; the first refusal of the platform is thrown (EFormsError) at the end.
    void Apply();

private:
    friend class TWinControl;
    void Defer(TWinControl& Control, unsigned What);
    void Forget(TWinControl& Control) noexcept;
    void Close() noexcept;

    // What the batch has to give a control's window at its end: its bounds, its visibility.
    static constexpr unsigned kDeferBounds = 1;
    static constexpr unsigned kDeferVisibility = 2;

    TWinControl* FRoot = nullptr;  // null once closed, or for a batch inside another
    std::vector<TWinControl*> FPending;
};

}  // namespace forms
