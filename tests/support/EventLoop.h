#pragma once

// Waiting in the event loop, so timers, queued signals and sockets get their turn meanwhile.

#include <functional>

namespace vantrel::test {

constexpr int kDefaultWaitMs = 5000;

// Runs the event loop until condition holds or timeoutMs have passed; true when it holds.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kDefaultWaitMs);

// Runs the event loop for ms, for waits whose point is that nothing more happens.
void Pump(int ms);

}  // namespace vantrel::test
