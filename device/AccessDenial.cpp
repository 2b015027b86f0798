#include "device/AccessDenial.h"

#include "core/i18n/ShellText.h"

namespace vantrel {

std::string DescribeAccessDenial(const HidDeviceInfo& device) {
    // A tagged node that still refuses this user was matched by the rule, which only helps the
    // user of an active local seat: over SSH, from a service or in a container there is none.
    const ShellText reason = device.AccessRule == NodeAccessRule::ActiveSeat
                                 ? ShellText::DeniedWithoutSeatSession
                                 : ShellText::DeniedWithoutRule;
    return std::string(GetShellText(reason));
}

}  // namespace vantrel
