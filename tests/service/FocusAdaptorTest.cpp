/*
 * Checks who may report the focused window over the bus, what arguments a report may carry and how
 * the focus properties are told. Each test runs the service on a private bus with a fake focus
 * host, next to connections that own the compositors' names and a stranger that owns none. A test
 * sets the host's fields, calls in from one of the connections, and then looks at the error and at
 * the reports the host recorded. A change in the host is told only after RefreshFocus.
 */
#include "service/FocusAdaptor.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QFile>
#include <functional>
#include <memory>
#include <vector>

#include "service/BusContract.h"
#include "service/BusService.h"
#include "support/BusSignals.h"
#include "support/DeviceFixture.h"
#include "support/EventLoop.h"
#include "support/PrivateBus.h"

// Stands outside the namespace because GoogleTest looks for it in the namespace of QString, which
// is the global one.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace vantrel {
namespace {

constexpr const char* kKWin = "org.kde.KWin";
constexpr const char* kShell = "org.gnome.Shell";
constexpr const char* kDenied = "org.freedesktop.DBus.Error.AccessDenied";
constexpr const char* kNoSuchMethod = "org.freedesktop.DBus.Error.UnknownMethod";
// Limits both the call itself and the loop that waits for it.
constexpr int kCallWaitMs = 5000;

// The service needs a host to be built, but these tests do not look at the window.
class FakeServiceHost : public ServiceHost {
public:
    void ShowWindow() override {}
};

// Stands in for the side that knows the focus: the tests set what it answers and read what it was
// told.
class FakeFocusHost : public FocusHost {
public:
    // The source is kwin unless a test changes it, which is why reports from the kwin connection
    // are taken in tests that do not mention the source.
    FocusSourceStatus SourceStatus{"kwin", false, "KWin has not started the script yet"};
    std::optional<FocusedWindow> Window;
    // Counts from 0, while the bus counts from 1: 2 here reads as 3 there.
    std::optional<int> Profile;
    std::vector<FocusedWindow> Reports;

    FocusSourceStatus Status() const override { return SourceStatus; }
    std::optional<FocusedWindow> Focused() const override { return Window; }
    std::optional<int> FollowedProfile() const override { return Profile; }
    void ReportFocus(const FocusedWindow& window) override { Reports.push_back(window); }
};

// The service with a focus host, a compositor's connection for each name that may report, and a
// stranger's.
class FocusServiceTest : public test::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // Stops before any connection is made, as each of them needs the daemon.
        ASSERT_TRUE(bus.Running()) << "dbus-daemon (scripts/setup installs it) did not start";
        kwin = bus.Connect("focus-kwin");
        shell = bus.Connect("focus-shell");
        stranger = bus.Connect("focus-stranger");
        // Both names are owned at the same time, so a refusal is due to the chosen source and not
        // to a missing owner.
        ASSERT_TRUE(kwin.registerService(kKWin));
        ASSERT_TRUE(shell.registerService(kShell));
    }
    void TearDown() override { service.reset(); }

    // Builds a service and returns once it owns its name, which the calls are addressed to.
    void StartService(bool withFocus = true) {
        // A connection of its own each time: the name of one that ended may not be free yet.
        const QString connection = QString("focus-service-%1").arg(++started_);
        service = std::make_unique<BusService>(session, serviceHost, bus.Connect(connection));
        if (withFocus) {
            // The host is handed over before the start, and a service without one does not show
            // the focus interface.
            service->SetFocusHost(focusHost);
        }
        // Set up before the start, so the signal cannot slip by unseen.
        QSignalSpy acquired(service.get(), &BusService::NameAcquired);
        ASSERT_TRUE(service->Start());
        ASSERT_TRUE(test::WaitFor([&] { return acquired.count() == 1; }));
    }

    // Ends the service and waits until its name is free for the next one.
    void StopService() {
        // The service goes before the connection it was built on is closed.
        service.reset();
        QDBusConnection::disconnectFromBus(QString("focus-service-%1").arg(started_));
        // The daemon frees the name on its own time, so another connection asks until it is gone;
        // otherwise the next start could find it taken.
        ASSERT_TRUE(test::WaitFor(
            [&] { return !stranger.interface()->isServiceRegistered(bus::kServiceName).value(); }));
    }

    // Sends without blocking and runs the event loop until the answer is there. The service lives
    // on the same loop, so a blocking call would keep it from ever answering.
    static QDBusMessage Call(QDBusConnection& from, const QString& interface, const QString& member,
                             const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(bus::kServiceName, bus::kDevicePath, interface, member);
        call.setArguments(arguments);
        QDBusPendingCall pending = from.asyncCall(call, kCallWaitMs);
        test::WaitFor([&] { return pending.isFinished(); }, kCallWaitMs);
        return pending.reply();
    }
    static QDBusMessage Report(QDBusConnection& from, const QVariantList& arguments) {
        return Call(from, bus::kFocusInterface, bus::kReportFocusMethod, arguments);
    }
    static QString ErrorOf(const QDBusMessage& answer) {
        // An empty string stands for success, so a test can compare errors and successes in one
        // line.
        return answer.type() == QDBusMessage::ErrorMessage ? answer.errorName() : QString();
    }
    // Reads through the standard properties interface as the stranger, which shows that reading
    // needs none of the rights that reporting does.
    QVariant Property(const QString& name) {
        const QDBusMessage answer =
            Call(stranger, bus::kPropertiesInterface, "Get", {QString(bus::kFocusInterface), name});
        const QVariant value = answer.arguments().value(0).value<QDBusVariant>().variant();
        // A map, such as the focused window, arrives still wrapped and is unpacked so that it can
        // be compared.
        if (value.canConvert<QDBusArgument>()) {
            return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
        }
        return value;
    }

    test::PrivateBus bus;
    // QDBusConnection has no default constructor, so the three are built with a name here and
    // replaced in SetUp.
    QDBusConnection kwin{QString()};
    QDBusConnection shell{QString()};
    QDBusConnection stranger{QString()};
    FakeServiceHost serviceHost;
    FakeFocusHost focusHost;
    // Declared after the hosts and the bus, so it is destroyed before the things it was built
    // with.
    std::unique_ptr<BusService> service;

private:
    int started_ = 0;
};

// In the order of the call: application id, instance, title, process id, and whether the window
// belongs to the shell. The types count as much as the values, since they form the signature.
const QVariantList kEditor = {QString("Editor"), QString("editor"), QString("notes.txt"), 4321u,
                              false};
// What the host should receive for the report above; the executable stays empty because a report
// does not carry one.
const FocusedWindow kEditorWindow{"Editor", "editor", "notes.txt", "", 4321};

TEST_F(FocusServiceTest, OnlyTheCompositorTheFocusComesFromMayReport) {
    StartService();
    // Each desktop's own compositor is taken; the other name, which anyone may own where that
    // compositor does not run, is not; a source that reads the focus itself takes no report.
    struct Row {
        const char* Source;
        QDBusConnection* Accepted;
    };
    // Four sources and two compositors make eight reports, of which two are taken. Each has to
    // match its own source, so owning the other compositor's name is not enough.
    for (const Row& row : {Row{"kwin", &kwin}, Row{"gnome-shell", &shell}, Row{"x11", nullptr},
                           Row{"none", nullptr}}) {
        // Changed while the service runs and without a refresh, so a report has to be judged by
        // the source as it is at that moment.
        focusHost.SourceStatus.Name = row.Source;
        for (QDBusConnection* compositor : {&kwin, &shell}) {
            focusHost.Reports.clear();
            // A null pointer equals neither connection, so for x11 and none both reports are
            // refused.
            const bool accepted = compositor == row.Accepted;
            EXPECT_EQ(ErrorOf(Report(*compositor, kEditor)), accepted ? "" : kDenied) << row.Source;
            ASSERT_EQ(focusHost.Reports.size(), accepted ? 1u : 0u) << row.Source;
            if (accepted) {
                EXPECT_EQ(focusHost.Reports[0], kEditorWindow);
            }
        }
    }
    focusHost.SourceStatus.Name = "gnome-shell";
    focusHost.Reports.clear();
    // The last argument is true here and has to arrive as the shell role; a process id of 0 is
    // passed on as it is.
    const QDBusMessage panel =
        Report(shell, {QString("Panel"), QString("panel"), QString("Top bar"), 0u, true});
    EXPECT_EQ(ErrorOf(panel), "");
    ASSERT_EQ(focusHost.Reports.size(), 1u);
    EXPECT_EQ(focusHost.Reports[0],
              (FocusedWindow{"Panel", "panel", "Top bar", "", 0, WindowRole::Shell}));
}

TEST_F(FocusServiceTest, TheFirstReportAfterTheStartIsJudgedByTheCurrentOwner) {
    StartService();
    // No event loop turn between the start and the calls.
    QDBusMessage call = QDBusMessage::createMethodCall(
        bus::kServiceName, bus::kDevicePath, bus::kFocusInterface, bus::kReportFocusMethod);
    call.setArguments(kEditor);
    // Both calls leave before the loop runs again, so the service gets no time to learn the owner
    // of the name from a later signal.
    QDBusPendingCall fromKWin = kwin.asyncCall(call);
    QDBusPendingCall fromStranger = stranger.asyncCall(call);
    ASSERT_TRUE(test::WaitFor([&] { return fromKWin.isFinished() && fromStranger.isFinished(); }));
    EXPECT_EQ(ErrorOf(fromKWin.reply()), "");
    EXPECT_EQ(ErrorOf(fromStranger.reply()), kDenied);
    EXPECT_EQ(focusHost.Reports.size(), 1u);
}

// The default source is kwin, and neither caller owns its name. One of them owns a name that
// merely begins like the other compositor's.
TEST_F(FocusServiceTest, AnyOtherCallerIsDeniedAndNothingIsReported) {
    QDBusConnection lookalike = bus.Connect("focus-lookalike");
    ASSERT_TRUE(lookalike.registerService("org.gnome.Shell.Extensions"));
    StartService();
    for (QDBusConnection* caller : {&stranger, &lookalike}) {
        const QDBusMessage answer = Report(*caller, kEditor);
        EXPECT_EQ(ErrorOf(answer), kDenied);
        EXPECT_FALSE(answer.errorMessage().isEmpty());
    }
    EXPECT_TRUE(focusHost.Reports.empty());
}

TEST_F(FocusServiceTest, AfterTheCompositorRestartsOnlyItsNewConnectionIsTaken) {
    focusHost.SourceStatus.Name = "gnome-shell";
    StartService();
    ASSERT_EQ(ErrorOf(Report(shell, kEditor)), "");
    // A name has one owner at a time, so it is released before the new connection asks for it. The
    // old connection stays open, which lets it try again below.
    ASSERT_TRUE(shell.unregisterService(kShell));
    QDBusConnection restarted = bus.Connect("focus-shell-restarted");
    ASSERT_TRUE(restarted.registerService(kShell));
    EXPECT_EQ(ErrorOf(Report(restarted, kEditor)), "");
    // The right to report goes with the name and not with the connection that once held it.
    EXPECT_EQ(ErrorOf(Report(shell, kEditor)), kDenied);
    // One report from before the restart and one from the new owner.
    EXPECT_EQ(focusHost.Reports.size(), 2u);
}

// Arguments of a ReportFocus call, and the pid taken from them; no pid: refused.
struct ArgumentCase {
    const char* Name;
    QVariantList Arguments;
    // Zero and no value differ: zero is a report that was taken with an unknown process id, no
    // value is a call that was refused.
    std::optional<int64_t> Pid;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) {
    *out << c.Name;
}

class FocusArguments : public FocusServiceTest,
                       public ::testing::WithParamInterface<ArgumentCase> {};

// The caller is the accepted compositor, so a refusal can come only from the arguments.
TEST_P(FocusArguments, AreTakenOrRefused) {
    StartService();
    const ArgumentCase& c = GetParam();
    const QDBusMessage answer = Report(kwin, c.Arguments);
    // Tests whether a value is there and not what it is, so an expected id of 0 still counts as
    // taken.
    EXPECT_EQ(ErrorOf(answer), c.Pid ? "" : kNoSuchMethod);
    ASSERT_EQ(focusHost.Reports.size(), c.Pid ? 1u : 0u);
    if (c.Pid) {
        EXPECT_EQ(focusHost.Reports[0].Pid, *c.Pid);
        EXPECT_EQ(focusHost.Reports[0].AppId, "Editor");
    }
}

// Passes the variant on with its type, which becomes the type on the bus; the other arguments stay
// valid so that only the id is tried.
QVariantList WithPid(const QVariant& pid) {
    return {QString("Editor"), QString("editor"), QString("notes.txt"), pid, false};
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocusArguments,
    ::testing::Values(
        ArgumentCase{"Unsigned", WithPid(77u), 77},
        // KWin's script engine hands JavaScript numbers over as int or double.
        ArgumentCase{"Signed", WithPid(77), 77}, ArgumentCase{"Double", WithPid(77.0), 77},
        ArgumentCase{"NegativeIsUnknown", WithPid(-5), 0},
        ArgumentCase{"FractionIsUnknown", WithPid(7.5), 0},
        ArgumentCase{"PidAsText", WithPid(QString("77")), std::nullopt},
        ArgumentCase{
            "ShellAsNumber", {QString("E"), QString("e"), QString("t"), 77u, 1u}, std::nullopt},
        ArgumentCase{"MissingShell", {QString("E"), QString("e"), QString("t"), 77u}, std::nullopt},
        ArgumentCase{"OneTooMany",
                     {QString("E"), QString("e"), QString("t"), 77u, false, QString("x")},
                     std::nullopt},
        ArgumentCase{"None", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

// A change of the host and what the property then reads.
struct PropertyCase {
    // Names the property on the bus and the test as well, so it can appear only once in the table.
    const char* Property;
    std::function<void(FakeFocusHost&)> Change;
    QVariant Value;
};

void PrintTo(const PropertyCase& c, std::ostream* out) {
    *out << c.Property;
}

class FocusProperties : public FocusServiceTest,
                        public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(FocusProperties, ReadBackAndAreToldOnceChanged) {
    const PropertyCase& c = GetParam();
    StartService();
    test::BusSignals changes;
    ASSERT_TRUE(
        changes.Watch(stranger, bus::kDevicePath, bus::kPropertiesInterface, "PropertiesChanged"));
    // A round trip: the match is in place before anything is sent.
    Property("Source");
    // The value must differ before the change, or the read at the end would prove nothing.
    EXPECT_NE(Property(c.Property), c.Value);
    c.Change(focusHost);
    // Setting the host's fields sends nothing by itself; this call makes the service compare and
    // tell.
    service->RefreshFocus();
    ASSERT_TRUE(test::WaitFor([&] { return changes.Count() == 1; }));
    const QDBusMessage told = changes.Received().at(0);
    EXPECT_EQ(told.arguments().at(0).toString(), bus::kFocusInterface);
    QVariantMap changed = qdbus_cast<QVariantMap>(told.arguments().at(1));
    ASSERT_TRUE(changed.contains(c.Property)) << changed.keys().join(",").toStdString();
    EXPECT_EQ(Property(c.Property), c.Value);
    // Nothing changed since: nothing told.
    service->RefreshFocus();
    // A fixed time in which a needless second signal would show up.
    test::Pump(100);
    EXPECT_EQ(changes.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FocusProperties,
    ::testing::Values(
        PropertyCase{"Source", [](FakeFocusHost& h) { h.SourceStatus.Name = "gnome-shell"; },
                     QString("gnome-shell")},
        PropertyCase{"SourceWorking", [](FakeFocusHost& h) { h.SourceStatus.Working = true; },
                     true},
        PropertyCase{"SourceMissing", [](FakeFocusHost& h) { h.SourceStatus.Missing.clear(); },
                     QString()},
        PropertyCase{"FocusedWindow",
                     [](FakeFocusHost& h) {
                         // Every field differs from an empty window. The process id is expected as
                         // a 64-bit number and the shell role as a plain true.
                         h.Window = FocusedWindow{"Editor",          "editor", "notes.txt",
                                                  "/usr/bin/editor", 4321,     WindowRole::Shell};
                     },
                     QVariantMap{{"app-id", "Editor"},
                                 {"instance", "editor"},
                                 {"title", "notes.txt"},
                                 {"executable", "/usr/bin/editor"},
                                 {"pid", QVariant::fromValue(qlonglong{4321})},
                                 {"shell", true}}},
        PropertyCase{"FollowedProfile", [](FakeFocusHost& h) { h.Profile = 2; }, 3u}),
    [](const auto& info) { return std::string(info.param.Property); });

TEST_F(FocusServiceTest, TheLiveInterfaceIsTheContractsAndOnlyThereWithAFocusHost) {
    QFile file(VANTREL_BUS_CONTRACT);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString contract = QString::fromUtf8(file.readAll());
    const test::Members wanted = test::ReadInterface(contract, bus::kFocusInterface);
    // An empty set from the file would make the comparison below pass without a single member.
    ASSERT_FALSE(wanted.empty());
    // The first round expects the contract's interface, the second expects none at all on the same
    // object.
    for (bool withFocus : {true, false}) {
        StartService(withFocus);
        const QDBusMessage answer =
            Call(stranger, "org.freedesktop.DBus.Introspectable", "Introspect", {});
        const test::Members live =
            test::ReadInterface(answer.arguments().value(0).toString(), bus::kFocusInterface);
        EXPECT_EQ(live, withFocus ? wanted : test::Members{}) << withFocus;
        if (!withFocus) {
            // Any error will do, as there is no interface left to answer; what counts is that the
            // host hears nothing.
            EXPECT_NE(ErrorOf(Report(kwin, kEditor)), "");
            EXPECT_TRUE(focusHost.Reports.empty());
        }
        // Frees the service's name, which the next round has to acquire.
        StopService();
    }
}

}  // namespace
}  // namespace vantrel
