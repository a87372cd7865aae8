#include "controller/core/Activation.h"

namespace tq {

bool AnotherProgramBecameActive(uint64_t Before, uint64_t Now, bool NowIsOurs) {
    return Now != 0 && Now != Before && !NowIsOurs;
}

bool UserCanWorkIn(const TWindowFacts& W) {
    return W.Window != 0 && !W.Ours && W.Visible && W.Enabled && !W.Minimized && W.HasArea && !W.Cloaked;
}

bool TakesActivation(const TWindowFacts& W) { return UserCanWorkIn(W) && !W.NoActivate && !W.ToolOnly; }

uint64_t ActivationHeir(const std::optional<TWindowFacts>& Worked, const std::vector<TWindowFacts>& ZOrder) {
    // The window the user worked in had the foreground already, whatever its styles: only whether it
    // still can take the keyboard counts.
    if (Worked && UserCanWorkIn(*Worked)) return Worked->Window;
    for (const TWindowFacts& W : ZOrder)
        if (TakesActivation(W)) return W.Window;
    return 0;
}

}  // namespace tq
