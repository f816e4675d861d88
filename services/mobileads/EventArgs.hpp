#pragma once
// The data of an event that carries none (loaded, opening, closed).

namespace services::mobileads {

struct EventArgs {};

} // namespace services::mobileads
