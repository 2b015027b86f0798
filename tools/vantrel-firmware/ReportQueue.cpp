/*
 * Removes a report only after the writer has sent it, so an unsent one stays first in line.
 */
#include "tools/vantrel-firmware/ReportQueue.h"

namespace vantrel {

ReportQueue::Outcome ReportQueue::Flush() {
    while (!waiting_.empty()) {
        const Outcome outcome = writer_(waiting_.front());
        if (outcome != Outcome::Sent) {
            return outcome;
        }
        waiting_.pop_front();
    }
    return Outcome::Sent;
}

}  // namespace vantrel
