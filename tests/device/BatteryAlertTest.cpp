/*
 * Checks when BatteryAlert warns and how BatteryPercent turns a gauge reading into a percentage.
 * Warnings feeds one new alert a list of steps and keeps the answers other than None, so a case
 * gives a whole course of readings and the exact warnings in order. State carries over between the
 * steps of a case but not between cases.
 */
#include "device/BatteryAlert.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

using enum BatteryWarning;

struct Step {
    int Percent;
    bool Charging = false;
};

std::vector<BatteryWarning> Warnings(int lowPercent, const std::vector<Step>& steps) {
    BatteryAlert alert(lowPercent);
    std::vector<BatteryWarning> warnings;
    for (const Step& step : steps) {
        if (const BatteryWarning w = alert.Update(step.Percent, step.Charging); w != None) {
            warnings.push_back(w);
        }
    }
    return warnings;
}

struct Case {
    const char* Name;
    int LowPercent;
    std::vector<Step> Steps;
    std::vector<BatteryWarning> Expected;
};

// With a threshold of 15, a rise to 16 does not re-arm the low warning but a rise to 25 does. A
// drop from 40 straight to 3 gives Critical alone, with no Low before it.
TEST(BatteryAlert, WarnsOncePerRealFall) {
    const Case cases[] = {
        {"a fall and a partial rise", 15, {{40}, {30}, {14}, {10}, {12}, {16}, {14}}, {Low}},
        {"a rise well above re-arms", 15, {{40}, {10}, {25}, {10}}, {Low, Low}},
        {"40 to 10 to 25, then 4", 15, {{40}, {10}, {25}, {4}}, {Low, Critical}},
        {"straight to critical", 15, {{40}, {3}, {2}, {4}}, {Critical}},
        {"low then critical", 15, {{14}, {4}}, {Low, Critical}},
        {"critical re-arms above 10", 15, {{4}, {9}, {4}, {11}, {4}}, {Critical, Critical}},
        {"charging re-arms", 15, {{10}, {-1, true}, {10}}, {Low, Low}},
        {"unknown changes nothing", 15, {{10}, {-1}, {10}, {-1}}, {Low}},
        {"exactly the threshold is not below", 15, {{15}, {15}}, {}},
        {"off", 0, {{10}, {3}}, {}},
        {"first reading already low", 15, {{8}}, {Low}},
        {"a higher threshold", 30, {{29}, {31}, {29}}, {Low}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Warnings(c.LowPercent, c.Steps), c.Expected) << c.Name;
    }
}

// The share is cut, not rounded: 230 lies 18 above the low mark in a range of 43, and 1800 / 43 =
// 41.9 gives 41.
TEST(BatteryAlert, PercentIsTheGaugesShareOfTheRange) {
    const std::pair<int, int> cases[] = {{-1, -1},  {200, 0},  {212, 0},   {213, 2},
                                         {230, 41}, {254, 97}, {255, 100}, {300, 100}};
    for (const auto& [reading, percent] : cases) {
        EXPECT_EQ(BatteryPercent(reading, 212, 255), percent) << reading;
    }
    EXPECT_EQ(BatteryPercent(100, 50, 50), 0) << "an empty range divides by one";
}

}  // namespace
}  // namespace vantrel
