#include "controller/core/SingleInstance.h"

namespace tq {

TInstanceRole InstanceRoleOf(bool Created, uint32_t LastError) {
    if (LastError == kErrorAlreadyExists) return TInstanceRole::Second;
    // With a handle in hand the last error cannot be the refusal: only a failed creation is one.
    if (!Created && LastError == kErrorAccessDenied) return TInstanceRole::Second;
    return TInstanceRole::First;
}

}  // namespace tq
