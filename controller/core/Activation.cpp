#include "controller/core/Activation.h"

namespace tq {

bool AnotherProgramBecameActive(uint64_t Before, uint64_t Now, bool NowIsOurs) {
    return Now != 0 && Now != Before && !NowIsOurs;
}

}  // namespace tq
