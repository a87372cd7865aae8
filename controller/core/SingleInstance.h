#pragma once
// The single-instance rule's decision: what the creation of the named mutex says about another copy.

#include <cstdint>

namespace tq {

// The platform's error codes that the decision reads (winerror.h).
inline constexpr uint32_t kErrorAccessDenied = 5;     // ERROR_ACCESS_DENIED
inline constexpr uint32_t kErrorAlreadyExists = 183;  // ERROR_ALREADY_EXISTS

enum class TInstanceRole {
    First,   // no other copy runs: this one starts the crosshair
    Second,  // another copy runs: this one tells it to quit and ends, showing nothing
};

// Created: the creation gave a handle; LastError: the thread's last error right after it.
// A mutex that already exists means a copy runs. So does one that exists but is out of reach: a copy
// running elevated or as another user in the session holds it with access that this process cannot
// open, and the creation fails with ERROR_ACCESS_DENIED. Any other failure starts this copy as the
// first: a crosshair that cannot claim the name still works.
TInstanceRole InstanceRoleOf(bool Created, uint32_t LastError);

}  // namespace tq
