#pragma once

// How vantrel-ctl writes rules and windows: texts in double quotes with \" \\ \n \r \t escaped
// and other control bytes as \xNN, so a pattern with spaces or quotes reads back as typed and a
// window title cannot send the terminal its own commands.

#include <string>
#include <string_view>

#include "core/rules/FocusRule.h"

namespace vantrel {

std::string ShownText(std::string_view text);
// class equals "xterm" (case-sensitive) -> profile 3, with its pointer settings
std::string DescribeRule(const FocusRule& rule);
// class "xterm", instance "xterm", title "~", executable "/usr/bin/xterm", pid 42
std::string DescribeWindow(const FocusedWindow& window);

}  // namespace vantrel
