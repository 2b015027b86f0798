/*
 * Makes saving fail in two ways, by a read-only file and by a limit on file size, and checks that
 * the rules saved before are still there, both byte for byte and when loaded.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "core/rules/RulesFile.h"
#include "support/FocusRules.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

// Faults only POSIX systems can make on demand: modes and a file-size limit.

namespace vantrel {
namespace {

using test::MakeRule;

TEST(RulesFileFault, ASaveThatFailsLeavesTheOldFile) {
    const test::TempDir dir;
    const std::filesystem::path file = dir / "focus-rules.ini";
    const RuleSet old{.Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}};
    RuleSet changed = old;
    // The long pattern makes the new text larger than an empty rule set's file, which is the limit
    // the second fault sets.
    changed.Rules.push_back(MakeRule(RuleField::Title, RuleMatch::Glob, std::string(4096, '*'), 1));
    struct Fault {
        const char* Name;
        std::function<std::unique_ptr<test::FileSizeLimit>()> Make;
    };
    const std::vector<Fault> faults = {
        {"the file is read-only",
         [&] {
             ::chmod(file.c_str(), S_IRUSR | S_IRGRP | S_IROTH);
             return nullptr;
         }},
        {"the disk takes no more bytes",
         [] { return std::make_unique<test::FileSizeLimit>(FormatRulesFile({}).size()); }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.Name);
        // The first fault leaves its file read-only, so each round starts with a new one.
        std::filesystem::remove(file);
        std::error_code error;
        ASSERT_TRUE(SaveRulesFile(file, old, error));
        const std::string before = test::ReadText(file);
        {
            // Lives only in this block, so the limit is given up before the checks below.
            const auto limit = fault.Make();
            EXPECT_FALSE(SaveRulesFile(file, changed, error));
        }
        EXPECT_TRUE(error) << "the caller can say why";
        EXPECT_EQ(test::ReadText(file), before);
        EXPECT_EQ(LoadRulesFile(file).Rules, old);
    }
}

}  // namespace
}  // namespace vantrel
