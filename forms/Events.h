#pragma once
// The layer's event: a handler called with the object that fires it (a form, a timer, the application).

#include <functional>

namespace forms {

using TNotifyEvent = std::function<void(void* Sender)>;

}  // namespace forms
