/*
 * Calls the bus service as a client would and checks the answers, the signals that follow and what
 * the emulated mouse took. Arrange fills the bank with profiles that can be told apart, so a test
 * can name the profile on the mouse from the mouse's state. Tables cover the methods, the refusals
 * and the properties; the plain tests cover order, counts, the battery warnings, a second service
 * and the contract file. Signals cross the bus, so a test starts to watch before it acts and then
 * waits, and a signal that must not come is given a fixed time to turn up.
 */
#include "service/BusService.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFile>
#include <functional>
#include <map>
#include <set>

#include "core/profile/CpiStepTable.h"
#include "core/profile/ProfileCheck.h"
#include "service/BusContract.h"
#include "support/DistinctProfiles.h"
#include "support/ServiceFixture.h"

// Failures show text, not bytes.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace vantrel {
namespace {

using test::FakeServiceHost;
using test::ServiceFixture;

constexpr int kOffLevel = 2;  // level 3 on the bus, switched off in every profile
// With the full mark below, these span 43 steps: a reading of 233 is (233 - 212) * 100 / 43 = 48
// percent, and 213 is 2 percent, which lies under the low limit of 15.
constexpr uint8_t kLowMark = 212;
constexpr uint8_t kFullMark = 255;
constexpr int kLowPercent = 15;
const QString kErrors = "org.vantrel.Vantrel1.Error.";
const QString kNoSuchMethod = "org.freedesktop.DBus.Error.UnknownMethod";

// A value as the test compares it: a structure the bus delivered as an argument is read back.
QVariant Plain(const QVariant& value) {
    // Simple types arrive as themselves; only arrays, maps and structures stay wrapped until
    // someone names the type to read them as.
    if (!value.canConvert<QDBusArgument>()) {
        return value;
    }
    const auto argument = value.value<QDBusArgument>();
    // The signature is an array of structures of a boolean, an unsigned number and a string, the
    // form of the level list. Any other wrapped value is read as a map from names to values, so a
    // property of a new compound type needs its own branch here.
    if (argument.currentSignature() == "a(bus)") {
        return QVariant::fromValue(qdbus_cast<BusCpiLevels>(argument));
    }
    return qdbus_cast<QVariantMap>(argument);
}

// The properties each PropertiesChanged of one interface named, in order, with their values.
std::vector<QVariantMap> Changes(const test::BusSignals& received, const QString& path) {
    std::vector<QVariantMap> changes;
    for (const QDBusMessage& message : received.Received()) {
        // A watch without a path collects the signals of several objects, so the path decides
        // whose change this is.
        if (message.path() != path) {
            continue;
        }
        // PropertiesChanged carries the interface name, then the map of changed values, then the
        // names of invalidated properties; index 1 is the map.
        QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().at(1));
        for (auto it = changed.begin(); it != changed.end(); ++it) {
            *it = Plain(*it);
        }
        changes.push_back(changed);
    }
    return changes;
}

// Whether some PropertiesChanged told the property with the value.
bool Told(const std::vector<QVariantMap>& changes, const QString& property, const QVariant& value) {
    return std::any_of(changes.begin(), changes.end(), [&](const QVariantMap& changed) {
        // A missing property would read as an invalid value, so its presence is tested apart from
        // the comparison.
        return changed.contains(property) && changed.value(property) == value;
    });
}

// Common ground for the tests here: known profiles, a connected mouse and helpers that read back
// in the bus's numbering, which is one above the indices used inside.
class BusServiceTest : public ServiceFixture {
protected:
    // Each profile differs from the others in its first level, rate and colour, and has one
    // level switched off; profile 1 is on the mouse, on level 1.
    void Arrange() override {
        // Gives each profile its own first level, which is what ProfileOnMouse later recognises it
        // by.
        test::MakeProfilesDistinct(bank, kOffLevel);
        for (int p = 0; p < kProfileCount; ++p) {
            MouseProfile& profile = bank.Profiles[p];
            // The modulo lets the rates repeat should there be more profiles than rate codes;
            // neighbouring profiles still differ.
            profile.SetReportRate(kReportRateCodes.at(p % kReportRateCodes.size()));
            profile.SetProfileColor({static_cast<uint8_t>(p), 0, 0});
            // Each profile selects level 1, so a profile switch has a known level to end on
            // whatever level was active before.
            profile.SetSelectedCpiLevel(0);
        }
        // The bus tells the saved profiles rather than unsaved edits, so the arranged ones are
        // stored before the connection is made.
        ASSERT_TRUE(store.SaveProfiles(kAllProfiles));
        bank.Index = {0, 0};
        settings.ActiveCpiLevel = 0;
        settings.BatteryLowMark = kLowMark;
        settings.BatteryFullMark = kFullMark;
        settings.LowBatteryPercent = kLowPercent;
        Connect();
    }

    // The profile (from 1) the mouse last took, told by its first level; 0 when none went out
    // (only a profile sends the rate).
    int ProfileOnMouse() const {
        const EmulatedMouseState& mouse = backend.Mouse().State();
        for (int p = 0; p < kProfileCount; ++p) {
            // A level command alone leaves the rate at zero, so the rate check keeps such a row at
            // 0 instead of matching a profile by its first level.
            if (mouse.ReportRate != 0 && mouse.Cpi[0].Code == CpiCode(static_cast<uint8_t>(p))) {
                return p + 1;
            }
        }
        return 0;
    }
    // The level (from 1) of the last level command the mouse took; 0 when none.
    int LevelOnMouse() const { return backend.Mouse().State().LastCpiLevel + 1; }
    // Moves the program's own idea of the profile and level without sending anything, so whatever
    // the mouse reports afterwards comes from the call under test. The index is set first because
    // the device profile is looked up through it.
    void StartOn(int profile, int level) {
        bank.Index = {profile - 1, profile - 1};
        settings.ActiveCpiLevel = level - 1;
        bank.Device().SetSelectedCpiLevel(static_cast<uint8_t>(level - 1));
    }
};

// One call and where it leaves the mouse. Profiles and levels count from 1, as on the bus.
struct MethodCase {
    // Ends up in the test's name, so it has to be unique in the table and made of letters, digits
    // and underscores.
    const char* Name;
    const char* Member;
    // The variant's C++ type picks the type on the bus: 3u goes out as unsigned, 3 as signed, and
    // the method is matched by that signature.
    QVariantList Arguments;
    int StartProfile = 1;
    int StartLevel = 1;
    QString Error;  // empty: the call succeeds
    // Zero means that nothing of the kind reached the mouse, so a row for a refused call also
    // asserts, by leaving these out, that the mouse was left alone.
    int ProfileOnMouse = 0;
    int LevelOnMouse = 0;
    int WindowShown = 0;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as the type.
void PrintTo(const MethodCase& c, std::ostream* out) {
    *out << c.Name;
}

// Runs each row from its own starting profile and level.
class BusMethods : public BusServiceTest, public ::testing::WithParamInterface<MethodCase> {
protected:
    void Arrange() override {
        // The base comes first: it resets the index and every profile's selected level, and would
        // otherwise undo StartOn.
        BusServiceTest::Arrange();
        StartOn(GetParam().StartProfile, GetParam().StartLevel);
    }
};

// The three counters are compared in each row, so a call that does its job and something more
// besides fails too.
TEST_P(BusMethods, AnswerAndReachTheMouse) {
    const MethodCase& c = GetParam();
    const QDBusMessage answer = Call(c.Member, c.Arguments);
    EXPECT_EQ(ErrorOf(answer), c.Error) << answer.errorMessage().toStdString();
    if (!c.Error.isEmpty()) {
        // This holds as well for the rows with an unknown method, where the bus library rather
        // than the service words the error.
        EXPECT_FALSE(answer.errorMessage().isEmpty()) << "an error says why";
    }
    EXPECT_EQ(ProfileOnMouse(), c.ProfileOnMouse);
    EXPECT_EQ(LevelOnMouse(), c.LevelOnMouse);
    EXPECT_EQ(host.Shown, c.WindowShown);
}

// Built from kErrors, so it has to stay below it: constants of one source file are initialised
// from top to bottom.
const QString kInvalid = kErrors + "InvalidArgument";

// The wrapping rows go from profile 5 to 1 and from level 6 to 1, and back. Level 3 is off, so a
// step from 2 lands on 4, a step from 4 lands on 2, and asking for 3 outright is invalid. A number
// out of range reaches the service and is refused there, while a wrong type or count matches no
// method. 4294967295 is the largest unsigned value and would turn into -1 if it were narrowed to a
// signed int.
INSTANTIATE_TEST_SUITE_P(
    Table, BusMethods,
    ::testing::Values(
        MethodCase{"SetProfile", "SetProfile", {3u}, 1, 1, {}, 3, 1},
        MethodCase{"SetProfileEndsOnItsLevel", "SetProfile", {2u}, 1, 5, {}, 2, 1},
        MethodCase{"NextProfileWraps", "NextProfile", {}, 5, 1, {}, 1, 1},
        MethodCase{"NextProfile", "NextProfile", {}, 2, 1, {}, 3, 1},
        MethodCase{"PreviousProfileWraps", "PreviousProfile", {}, 1, 1, {}, 5, 1},
        MethodCase{"PreviousProfile", "PreviousProfile", {}, 4, 1, {}, 3, 1},
        MethodCase{"SetCpiLevel", "SetCpiLevel", {4u}, 1, 1, {}, 0, 4},
        MethodCase{"NextCpiLevelSkipsOneOff", "NextCpiLevel", {}, 1, 2, {}, 0, 4},
        MethodCase{"NextCpiLevelWraps", "NextCpiLevel", {}, 1, 6, {}, 0, 1},
        MethodCase{"PreviousCpiLevelWraps", "PreviousCpiLevel", {}, 1, 1, {}, 0, 6},
        MethodCase{"PreviousCpiLevelSkipsOneOff", "PreviousCpiLevel", {}, 1, 4, {}, 0, 2},
        MethodCase{"ShowWindow", "ShowWindow", {}, 1, 1, {}, 0, 0, 1},
        MethodCase{"ProfileZero", "SetProfile", {0u}, 1, 1, kInvalid},
        MethodCase{"ProfileSix", "SetProfile", {6u}, 1, 1, kInvalid},
        MethodCase{"ProfileHuge", "SetProfile", {4294967295u}, 1, 1, kInvalid},
        MethodCase{"LevelZero", "SetCpiLevel", {0u}, 1, 1, kInvalid},
        MethodCase{"LevelSeven", "SetCpiLevel", {7u}, 1, 1, kInvalid},
        MethodCase{"LevelSwitchedOff", "SetCpiLevel", {3u}, 1, 1, kInvalid},
        MethodCase{"ProfileAsText", "SetProfile", {QString("2")}, 1, 1, kNoSuchMethod},
        MethodCase{"ProfileSigned", "SetProfile", {2}, 1, 1, kNoSuchMethod},
        MethodCase{"ProfileMissing", "SetProfile", {}, 1, 1, kNoSuchMethod},
        MethodCase{"LevelTwice", "SetCpiLevel", {2u, 2u}, 1, 1, kNoSuchMethod},
        MethodCase{"NextProfileWithAnArgument", "NextProfile", {1u}, 1, 1, kNoSuchMethod},
        MethodCase{"NoSuchMember", "SetColour", {1u}, 1, 1, kNoSuchMethod}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every method that changes the mouse, and how the mouse is kept from taking it.
struct Refusal {
    const char* Name;
    const char* Member;
    QVariantList Arguments;
    // Runs on the emulated backend just before the call, after the service has started with a
    // working mouse.
    std::function<void(EmulatedBackend&)> Prevent;
    QString Error;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.Name;
}

// The rows start where Arrange leaves off, on profile 1 and level 1, since a refusal does not
// depend on the starting point.
class BusRefusals : public BusServiceTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BusRefusals, AnswerWithTheError) {
    const Refusal& c = GetParam();
    // The fault is set directly on the emulated mouse, so the service meets it as it would meet a
    // real one and not through a test hook of its own.
    c.Prevent(backend);
    const QDBusMessage answer = Call(c.Member, c.Arguments);
    EXPECT_EQ(ErrorOf(answer), c.Error);
    EXPECT_FALSE(answer.errorMessage().isEmpty());
}

void Unplug(EmulatedBackend& backend) {
    backend.Unplug();
}
// The mouse stays plugged in but confirms nothing, which has to be answered with a different error
// than a mouse that is gone.
void Deafen(EmulatedBackend& backend) {
    backend.SetAckMode(EmulatedBackend::AckMode::None);
}
const QString kNotConnected = kErrors + "NotConnected";
const QString kNotAcknowledged = kErrors + "NotAcknowledged";

// Each method that changes the mouse is tried unplugged. For the missing acknowledgement one row
// for a profile and one for a level stand for the two kinds of command.
INSTANTIATE_TEST_SUITE_P(
    Table, BusRefusals,
    ::testing::Values(
        Refusal{"SetProfileUnplugged", "SetProfile", {2u}, Unplug, kNotConnected},
        Refusal{"NextProfileUnplugged", "NextProfile", {}, Unplug, kNotConnected},
        Refusal{"PreviousProfileUnplugged", "PreviousProfile", {}, Unplug, kNotConnected},
        Refusal{"SetCpiLevelUnplugged", "SetCpiLevel", {2u}, Unplug, kNotConnected},
        Refusal{"NextCpiLevelUnplugged", "NextCpiLevel", {}, Unplug, kNotConnected},
        Refusal{"PreviousCpiLevelUnplugged", "PreviousCpiLevel", {}, Unplug, kNotConnected},
        Refusal{"SetProfileUnacknowledged", "SetProfile", {2u}, Deafen, kNotAcknowledged},
        Refusal{"SetCpiLevelUnacknowledged", "SetCpiLevel", {2u}, Deafen, kNotAcknowledged}),
    [](const auto& info) { return std::string(info.param.Name); });

// The calls are sent from inside the apply, at the moment the link turns busy, because from
// outside there is no sure way to hit that short time.
TEST_F(BusServiceTest, EveryChangeAndTheWindowAskedForDuringAnApplyAreRefusedAsBusy) {
    const std::vector<std::pair<const char*, QVariantList>> during = {
        {"SetProfile", {4u}},  {"NextProfile", {}},  {"PreviousProfile", {}},
        {"SetCpiLevel", {2u}}, {"NextCpiLevel", {}}, {"PreviousCpiLevel", {}},
        {"ShowWindow", {}}};
    std::vector<QDBusPendingCall> refused;
    // Declared after the list, so it is destroyed first and cuts the connection before the list
    // that the handler writes to is gone.
    QObject guard;
    QObject::connect(&link, &DeviceLink::BusyChanged, &guard, [&](bool busy) {
        // The link may turn busy again later; the check for an empty list keeps the calls from
        // being sent a second time.
        if (busy && refused.empty()) {
            for (const auto& [member, arguments] : during) {
                // Only sends and keeps the pending answer. Waiting here would hold up the very
                // apply that the calls are meant to meet.
                refused.push_back(
                    Send(BusService::kDevicePath, test::kDeviceInterface, member, arguments));
            }
        }
    });
    const QDBusMessage first = Call("SetProfile", {2u});
    EXPECT_EQ(ErrorOf(first), "");
    // Fatal on purpose, as the loop below indexes the list by the calls that should have been
    // sent.
    ASSERT_EQ(refused.size(), during.size());
    for (std::size_t i = 0; i < during.size(); ++i) {
        EXPECT_EQ(ErrorOf(Answer(refused[i])), kErrors + "Busy") << during[i].first;
    }
    // The index counts from 0, so 1 is profile 2: the first call went through and none of the
    // refused ones moved it.
    EXPECT_EQ(bank.Index.Device, 1);
    EXPECT_EQ(ProfileOnMouse(), 2);
    EXPECT_EQ(host.Shown, 0) << "the profiles were reloaded under the apply";
}

// The table row takes the fixture in its functions and the fixture takes the row as its parameter,
// so one of the two has to be declared ahead.
class DeviceProperties;

// One property of the device object, what changes it and the value it then has.
struct PropertyCase {
    // Serves both as the name on the bus and as the test's name, so a property can have just one
    // row in the table.
    const char* Property;
    std::function<void(DeviceProperties&)> Change;
    // Asked for only when the test runs, as some values, such as the levels of profile 4, come
    // from the arranged bank.
    std::function<QVariant(DeviceProperties&)> Value;
    // False for a value that lasts only while the change runs.
    bool Lasts = true;
};

void PrintTo(const PropertyCase& c, std::ostream* out) {
    *out << c.Property;
}

// The helpers are public because the table's lambdas stand outside the class and cannot reach the
// protected members of the fixture.
class DeviceProperties : public BusServiceTest, public ::testing::WithParamInterface<PropertyCase> {
public:
    void Unplug() { backend.Unplug(); }
    void SendBattery(uint8_t value) { backend.SendBattery(value); }
    void SendLevel(uint8_t level) { backend.SendActiveCpiLevel(level); }
    // Returns once the call is answered, so the apply has ended by then and Busy is no longer
    // true.
    void SwitchTo(uint profile) { EXPECT_EQ(ErrorOf(Call("SetProfile", {profile})), ""); }
    // Takes the number used on the bus; number 4 is the entry at index 3.
    const MouseProfile& Profile(int number) const { return bank.Profiles.at(number - 1); }
};

TEST_P(DeviceProperties, AChangeIsToldWithTheNewValue) {
    const PropertyCase& c = GetParam();
    const auto changes =
        Watch(BusService::kDevicePath, test::kPropertiesInterface, "PropertiesChanged");
    const QString path = BusService::kDevicePath;
    // Shows that the value has not been told before the change, so that a match further down is
    // owed to the change.
    ASSERT_FALSE(Told(Changes(*changes, path), c.Property, c.Value(*this)));
    c.Change(*this);
    // Worked out again after the change, in case the change altered what it is computed from.
    const QVariant value = c.Value(*this);
    EXPECT_TRUE(test::WaitFor([&] { return Told(Changes(*changes, path), c.Property, value); }))
        << "PropertiesChanged sent " << changes->Count() << " times";
    // Busy is told as true during the apply but reads false by now, so comparing it with a fresh
    // read would fail.
    if (c.Lasts) {
        EXPECT_EQ(Plain(DeviceProperty(c.Property)), value) << "Get agrees";
    }
    for (const QDBusMessage& message : changes->Received()) {
        EXPECT_EQ(message.arguments().at(0).toString(), test::kDeviceInterface);
    }
}

// Wraps a fixed value for rows whose result does not depend on the fixture; the value is captured
// as a copy and outlives the table's temporaries.
auto Is(QVariant value) {
    return [value](DeviceProperties&) { return value; };
}

// A battery reading of 233 gives 48 percent and a reading of 0 stands for charging. Level 4 from
// the mouse is level 5 on the bus. Profile 2 sits at index 1 and so has the second rate, which
// ties the list of rate codes to the list of rates per second by position.
INSTANTIATE_TEST_SUITE_P(
    Table, DeviceProperties,
    ::testing::Values(
        PropertyCase{"Connected", [](DeviceProperties& t) { t.Unplug(); }, Is(false)},
        PropertyCase{"BatteryPercent", [](DeviceProperties& t) { t.SendBattery(233); },
                     Is((233 - kLowMark) * 100 / (kFullMark - kLowMark))},
        PropertyCase{"Charging", [](DeviceProperties& t) { t.SendBattery(0); }, Is(true)},
        PropertyCase{"BatteryLow", [](DeviceProperties& t) { t.SendBattery(kLowMark + 1); },
                     Is(true)},
        PropertyCase{"ActiveCpiLevel", [](DeviceProperties& t) { t.SendLevel(4); }, Is(5u)},
        PropertyCase{
            "CpiLevels", [](DeviceProperties& t) { t.SwitchTo(4); },
            [](DeviceProperties& t) { return QVariant::fromValue(CpiLevelsOf(t.Profile(4))); }},
        PropertyCase{"DeviceProfile", [](DeviceProperties& t) { t.SwitchTo(4); }, Is(4u)},
        PropertyCase{"PollingRate", [](DeviceProperties& t) { t.SwitchTo(2); },
                     Is(static_cast<uint>(kReportRatesPerSecond[1]))},
        PropertyCase{"Busy", [](DeviceProperties& t) { t.SwitchTo(3); }, Is(true), false}),
    [](const auto& info) { return std::string(info.param.Property); });

TEST_F(BusServiceTest, OnlyThePropertiesThatChangedAreTold) {
    const auto changes =
        Watch(BusService::kDevicePath, test::kPropertiesInterface, "PropertiesChanged");
    backend.SendActiveCpiLevel(4);
    ASSERT_TRUE(test::WaitFor([&] { return changes->Count() == 1; }));
    // The whole key list is compared, so a property sent along without having changed fails the
    // test.
    EXPECT_EQ(Changes(*changes, BusService::kDevicePath).at(0).keys(),
              QStringList{"ActiveCpiLevel"});
    // A refresh with nothing changed tells nothing.
    emit session.ProfileSelected(0);
    // Nothing can be waited for when no signal is expected, so the loop runs for a fixed time in
    // which a stray one would arrive.
    test::Pump(100);
    EXPECT_EQ(changes->Count(), 1);
}

TEST_F(BusServiceTest, BusyIsToldWhenAnApplyBeginsAndWhenItEnds) {
    const auto changes =
        Watch(BusService::kDevicePath, test::kPropertiesInterface, "PropertiesChanged");
    EXPECT_EQ(ErrorOf(Call("SetProfile", {3u})), "");
    // The false comes last, and messages from one sender keep their order, so the true has arrived
    // once this is seen.
    ASSERT_TRUE(test::WaitFor(
        [&] { return Told(Changes(*changes, BusService::kDevicePath), "Busy", false); }));
    std::vector<bool> busy;
    for (const QVariantMap& changed : Changes(*changes, BusService::kDevicePath)) {
        if (changed.contains("Busy")) {
            busy.push_back(changed.value("Busy").toBool());
        }
    }
    // The exact list also rules out a repeated value, such as true told twice within one apply.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(BusServiceTest, TheStateFolderIsTheProgramsHome) {
    EXPECT_EQ(DeviceProperty("StateFolder").toString(),
              QString::fromStdString(session.Paths().StateDir.string()));
}

// One property of a profile object, and an edit of the profile in the window that changes it.
struct ProfilePropertyCase {
    const char* Property;
    std::function<void(MouseProfile&)> Edit;
    // Gets the edited profile, so that the summary and the level list are computed from it instead
    // of being spelled out in the table.
    std::function<QVariant(const MouseProfile&)> Expected;
};

void PrintTo(const ProfilePropertyCase& c, std::ostream* out) {
    *out << c.Property;
}

class ProfileProperties : public BusServiceTest,
                          public ::testing::WithParamInterface<ProfilePropertyCase> {};

// Not the profile that Arrange puts on the mouse, so applying it is also a switch of profile.
constexpr int kEdited = 3;  // on the bus

// An edit in memory has to stay silent until an apply saves it, and after that only the object of
// the edited profile may speak.
TEST_P(ProfileProperties, AreToldOnceTheEditIsAppliedAndOnlyForThatProfile) {
    const ProfilePropertyCase& c = GetParam();
    const auto changes = Watch({}, test::kPropertiesInterface, "PropertiesChanged");
    // A reference into the bank: the edit changes the profile the program holds, without saving or
    // sending it.
    MouseProfile& edited = bank.Profiles[kEdited - 1];
    c.Edit(edited);
    test::Pump(50);
    EXPECT_EQ(changes->Count(), 0) << "an edit not applied is not the saved profile";
    EXPECT_EQ(ErrorOf(Call("SetProfile", {static_cast<uint>(kEdited)})), "");
    const QVariant expected = c.Expected(edited);
    const QString path = ProfilePath(kEdited);
    ASSERT_TRUE(test::WaitFor([&] { return Told(Changes(*changes, path), c.Property, expected); }));
    EXPECT_EQ(Plain(Get(path, test::kProfileInterface, c.Property)), expected);
    // The watch covers the other profile objects too, which is what makes their silence something
    // that can be checked.
    for (int other = 1; other <= kProfileCount; ++other) {
        if (other != kEdited) {
            EXPECT_TRUE(Changes(*changes, ProfilePath(other)).empty()) << "profile " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileProperties,
    ::testing::Values(
        ProfilePropertyCase{
            "CpiLevels",
            [](MouseProfile& p) {
                // Index 5 is level 6 on the bus, the last one.
                p.SetCpi(5, {true, {9, 9, 0}, 4});
            },
            [](const MouseProfile& p) { return QVariant::fromValue(CpiLevelsOf(p)); }},
        ProfilePropertyCase{"SelectedCpiLevel", [](MouseProfile& p) { p.SetSelectedCpiLevel(4); },
                            [](const MouseProfile&) { return QVariant(5u); }},
        ProfilePropertyCase{"Colour",
                            [](MouseProfile& p) {
                                // A component of 9 in the profile is expected to read as ff on the
                                // bus, and 0 as 00.
                                p.SetProfileColor({9, 0, 9});
                            },
                            [](const MouseProfile&) { return QVariant("#ff00ff"); }},
        ProfilePropertyCase{"PollingRate", [](MouseProfile& p) { p.SetReportRate(8); },
                            [](const MouseProfile&) { return QVariant(1000u); }},
        ProfilePropertyCase{"Summary", [](MouseProfile& p) { p.SetPointerSpeed(17); },
                            [](const MouseProfile& p) { return QVariant(SummaryOf(p)); }}),
    [](const auto& info) { return std::string(info.param.Property); });

// One level change shows in two places: as the active level of the device and as the selected
// level of the profile that is on it, here profile 1.
TEST_F(BusServiceTest, ALevelSetIsToldForTheDeviceProfileObject) {
    const auto changes = Watch({}, test::kPropertiesInterface, "PropertiesChanged");
    EXPECT_EQ(ErrorOf(Call("SetCpiLevel", {5u})), "");
    const QString path = ProfilePath(1);
    ASSERT_TRUE(
        test::WaitFor([&] { return Told(Changes(*changes, path), "SelectedCpiLevel", 5u); }));
    // Checked without a wait, so the device's signal must have arrived by the time the profile's
    // has.
    EXPECT_TRUE(Told(Changes(*changes, BusService::kDevicePath), "ActiveCpiLevel", 5u));
}

TEST_F(BusServiceTest, EachProfileObjectKnowsItsNumber) {
    for (uint number = 1; number <= kProfileCount; ++number) {
        EXPECT_EQ(Get(ProfilePath(static_cast<int>(number)), test::kProfileInterface, "Index"),
                  QVariant(number));
    }
}

TEST_F(BusServiceTest, ApplyFinishedTellsEveryApplyTheWindowsToo) {
    const auto applies = Watch(BusService::kDevicePath, test::kDeviceInterface, "ApplyFinished");
    EXPECT_EQ(ErrorOf(Call("SetProfile", {4u})), "");
    // Index 1 is profile 2. The two applies that follow go straight to the session, as the
    // window's do, and not through a call on the bus.
    store.SelectProfile(1);
    ASSERT_TRUE(session.ApplyProfile(DeviceProfileUpdate::MakeCurrent).Complete);
    // With just the level command acknowledged, the rest of the apply goes unconfirmed, which
    // gives the third signal its false.
    backend.SetAckMode(EmulatedBackend::AckMode::Only, {command::kCpiLevel});
    static_cast<void>(session.ApplyProfile(DeviceProfileUpdate::MakeCurrent));
    ASSERT_TRUE(test::WaitFor([&] { return applies->Count() == 3; }));
    const std::vector<QVariantList> expected = {{4u, true}, {2u, true}, {2u, false}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(applies->Received().at(static_cast<int>(i)).arguments(), expected[i]) << i;
    }
}

TEST_F(BusServiceTest, OnlyALevelChosenOnTheMouseIsTold) {
    const auto told =
        Watch(BusService::kDevicePath, test::kDeviceInterface, "CpiLevelChangedOnMouse");
    EXPECT_EQ(ErrorOf(Call("SetCpiLevel", {2u})), "");
    // Index 1 is the level 2 that was just set, so this is an echo and not a choice made on the
    // mouse.
    backend.SendActiveCpiLevel(1);  // the mouse's report of the level just set
    test::Pump(100);
    EXPECT_EQ(told->Count(), 0);
    backend.SendActiveCpiLevel(3);
    ASSERT_TRUE(test::WaitFor([&] { return told->Count() == 1; }));
    EXPECT_EQ(told->Received().at(0).arguments(), QVariantList{4u});
}

// The same low reading is repeated, and the percent is expected to sink past 15 and then past the
// critical limit, with one warning at each.
TEST_F(BusServiceTest, ALowBatteryWarnsOnceAndAnAlmostEmptyOneOnceMore) {
    const auto warnings =
        Watch(BusService::kDevicePath, test::kDeviceInterface, "BatteryLowWarning");
    std::vector<int> percents;
    QObject guard;
    QObject::connect(&link, &DeviceLink::BatteryChanged, &guard,
                     [&] { percents.push_back(session.Battery().Percent()); });
    // Starts the window with a high reading, so that the percent falls in steps instead of being
    // at the bottom from the first reading.
    backend.SendBattery(static_cast<uint8_t>(settings.BatteryValidMax));
    for (int i = 0; i < 2 * BatteryMonitor::kWindowSize; ++i) {
        backend.SendBattery(kLowMark);
    }
    // One high reading and two windows of low ones make up the count; by then the high one has
    // left the window and the percent is 0.
    ASSERT_TRUE(
        test::WaitFor([&] { return percents.size() == 1 + 2 * BatteryMonitor::kWindowSize; }));
    ASSERT_EQ(percents.back(), 0);
    test::Pump(100);
    ASSERT_EQ(warnings->Count(), 2);
    const uint low = warnings->Received().at(0).arguments().at(0).toUInt();
    const uint critical = warnings->Received().at(1).arguments().at(0).toUInt();
    // The first warning has to fall between the two limits; a percent that jumped straight to the
    // bottom would fail here.
    EXPECT_LT(low, static_cast<uint>(kLowPercent));
    EXPECT_GE(low, static_cast<uint>(BatteryAlert::kCriticalPercent));
    EXPECT_LT(critical, static_cast<uint>(BatteryAlert::kCriticalPercent));
}

TEST_F(BusServiceTest, ASecondProgramDoesNotGetTheName) {
    QDBusConnection other = bus.Connect("vantrel-test-second");
    {
        // The inner scope ends the second service before its connection is closed below.
        FakeServiceHost otherHost;
        BusService second(session, otherHost, other);
        QSignalSpy refused(&second, &BusService::NameRefused);
        // Starting succeeds even though the name is taken; the refusal comes later as a signal, so
        // the spy is set up before the start.
        ASSERT_TRUE(second.Start());
        ASSERT_TRUE(test::WaitFor([&] { return refused.count() == 1; }));
    }
    QDBusConnection::disconnectFromBus("vantrel-test-second");
    EXPECT_EQ(ErrorOf(Call("ShowWindow")), "") << "the first keeps it";
    EXPECT_EQ(host.Shown, 1);
}

TEST_F(BusServiceTest, WithoutABusItDoesNotStart) {
    FakeServiceHost otherHost;
    BusService none(session, otherHost,
                    QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "vantrel-none"));
    EXPECT_FALSE(none.Start());
    // Qt keeps connections in a registry by name, so even one that never connected is removed
    // again.
    QDBusConnection::disconnectFromBus("vantrel-none");
}

TEST_F(BusServiceTest, TheLiveObjectsAreTheContractInTheTree) {
    QFile file(VANTREL_BUS_CONTRACT);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString contract = QString::fromUtf8(file.readAll());
    const std::vector<std::pair<QString, QString>> objects = {
        {BusService::kDevicePath, test::kDeviceInterface},
        {ProfilePath(1), test::kProfileInterface},
        {ProfilePath(kProfileCount), test::kProfileInterface}};
    for (const auto& [path, interface] : objects) {
        const QDBusMessage answer =
            Answer(Send(path, "org.freedesktop.DBus.Introspectable", "Introspect"));
        const test::Members live =
            test::ReadInterface(answer.arguments().value(0).toString(), interface);
        const test::Members wanted = test::ReadInterface(contract, interface);
        // Without this, a misspelt interface or a wrong file would leave two empty sets, and those
        // compare as equal.
        ASSERT_FALSE(wanted.empty()) << interface.toStdString();
        EXPECT_EQ(live, wanted) << path.toStdString();
    }
}

}  // namespace
}  // namespace vantrel
