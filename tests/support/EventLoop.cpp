/*
 * Delegates both waits to Qt Test, which processes events while time passes.
 */
#include "support/EventLoop.h"

#include <QTest>

namespace vantrel::test {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

void Pump(int ms) {
    QTest::qWait(ms);
}

}  // namespace vantrel::test
