/*
 * Runs the rules and focus commands of vantrel-ctl and checks exit codes, output, error text and
 * the rules file left on disk. The fixture cuts the environment off from the desktop's session bus
 * and restores it afterwards. Tests of editing and matching need no program. The last two tests
 * start a private dbus-daemon and a FakeProgram thread that answers property calls from a map the
 * test supplies. There the order matters: the bus first, then Serve, then the commands, with the
 * program torn down before its bus.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/CtlCommands.h"
#include "core/rules/RulesFile.h"
#include "service/BusNames.h"
#include "support/CtlFixture.h"
#include "support/FocusRules.h"

namespace vantrel {
namespace {

using Args = std::vector<std::string>;

// Copies the text, because the pointer from getenv may stop being valid once setenv or unsetenv
// touches the variable. An unset variable gives nullopt and an empty one gives an empty string, so
// TearDown can restore either state.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

class CtlRulesTest : public test::CtlFixture {
protected:
    void SetUp() override {
        // No session bus unless a test starts one: no program of the desktop's is asked.
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // D-Bus clients may look for a bus socket under XDG_RUNTIME_DIR when no address is set, so
        // unsetting the address alone would not keep the desktop's bus out of reach.
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    // gtest also calls this after a fatal failure in the test body, so the changed variables do
    // not leak into the next test.
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    std::filesystem::path RulesFile() const { return home / "focus-rules.ini"; }
    // Reads the file afresh from disk, so a comparison sees what the commands stored and not what
    // they printed.
    RuleSet Saved() const { return LoadRulesFile(RulesFile()).Rules; }
    // Stops at the first command that fails, but ASSERT_EQ returns from this helper only: the
    // calling test goes on. Afterwards out and err hold the text of the last command run. Each
    // command needs at least two words, since the failure message reads args.at(1).
    void RunAll(const std::vector<Args>& commands) {
        for (const Args& args : commands) {
            ASSERT_EQ(Run(args), kCtlOk) << args.front() << " " << args.at(1) << ": " << err;
        }
    }

    test::TempDir runtime;
    // Filled while the fixture is constructed, which gtest does before SetUp, so these are the
    // values from before the test changed them.
    const std::vector<std::pair<const char*, std::optional<std::string>>> saved = {
        {"DBUS_SESSION_BUS_ADDRESS", Env("DBUS_SESSION_BUS_ADDRESS")},
        {"XDG_RUNTIME_DIR", Env("XDG_RUNTIME_DIR")}};
};

using test::MakeRule;

// One sequence of commands starting from no rules file, with the rule set that must be on disk at
// the end.
struct EditCase {
    const char* Name;
    std::vector<Args> Commands;
    const char* LastSaid;  // what the last command printed
    RuleSet Expected;
};

// Profiles count from 1 on the command line and in the output but from 0 in a stored rule: "3" is
// saved as 2 and printed as 3 again. Rule positions count from 1 as well. The last case expects a
// default RuleSet, so disabling and enabling again must leave no trace.
TEST_F(CtlRulesTest, EditsAreSavedInOrderAndSaid) {
    const Args xterm = {"rules", "add", "class", "equals", "xterm", "3"};
    // Quotes, equals sign, semicolon and hash can all carry meaning in an ini file, so this
    // pattern shows whether saving and loading give back the same text. In the expected rule,
    // --case-sensitive appears as false and --pointer as true.
    const Args vim = {
        "rules", "add", "title", "glob", "*Vim = \"x\";#*", "5", "--case-sensitive", "--pointer"};
    const std::vector<EditCase> cases = {
        {"one rule",
         {xterm},
         "Added rule 1: class equals \"xterm\" -> profile 3\n",
         {.Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}}},
        {"flags and an odd pattern",
         {xterm, vim},
         "Added rule 2: title glob \"*Vim = \\\"x\\\";#*\" (case-sensitive) -> profile 5, with "
         "its pointer settings\n",
         {.Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2),
                    MakeRule(RuleField::Title, RuleMatch::Glob, "*Vim = \"x\";#*", 4, false,
                             true)}}},
        {"--at puts it first",
         {xterm, {"rules", "add", "--at", "1", "executable", "prefix", "/opt/", "1"}},
         "Added rule 1: executable prefix \"/opt/\" -> profile 1\n",
         {.Rules = {MakeRule(RuleField::Executable, RuleMatch::Prefix, "/opt/", 0),
                    MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}}},
        {"a pattern that looks like an option after --",
         {{"rules", "add", "instance", "contains", "--", "--help-me", "2"}},
         "Added rule 1: instance contains \"--help-me\" -> profile 2\n",
         {.Rules = {MakeRule(RuleField::Instance, RuleMatch::Contains, "--help-me", 1)}}},
        {"control bytes in a pattern are shown escaped",
         {{"rules", "add", "title", "contains", "\x1b[2J\x7f\x01 \t\\ é", "1"}},
         "Added rule 1: title contains \"\\x1b[2J\\x7f\\x01 \\t\\\\ é\" -> profile 1\n",
         {.Rules = {MakeRule(RuleField::Title, RuleMatch::Contains, "\x1b[2J\x7f\x01 \t\\ é", 0)}}},
        {"remove",
         {xterm, vim, {"rules", "remove", "1"}},
         "Removed rule 1: class equals \"xterm\" -> profile 3\n",
         {.Rules = {MakeRule(RuleField::Title, RuleMatch::Glob, "*Vim = \"x\";#*", 4, false,
                             true)}}},
        {"move",
         {xterm, vim, {"rules", "move", "2", "1"}},
         "Rule 1 is now: title glob \"*Vim = \\\"x\\\";#*\" (case-sensitive) -> profile 5, with "
         "its pointer settings\n",
         {.Rules = {MakeRule(RuleField::Title, RuleMatch::Glob, "*Vim = \"x\";#*", 4, false, true),
                    MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}}},
        {"disable",
         {xterm, {"rules", "disable"}},
         "Switching profiles with the focused application: off\n",
         {.Enabled = false, .Rules = {MakeRule(RuleField::AppId, RuleMatch::Equals, "xterm", 2)}}},
        {"enable again",
         {{"rules", "disable"}, {"rules", "enable"}},
         "Switching profiles with the focused application: on\n",
         {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this the rules of the previous case would remain, and "Added rule 1" would no
        // longer be the right number.
        std::filesystem::remove(RulesFile());
        RunAll(c.Commands);
        EXPECT_EQ(out, c.LastSaid);
        EXPECT_EQ(Saved(), c.Expected);
    }
}

// A missing rules file counts as switched on with no rules. Disabling keeps the rules, so the
// later list still numbers both of them, and text outside ASCII is printed unchanged.
TEST_F(CtlRulesTest, ListShowsTheSwitchAndTheNumberedRules) {
    ASSERT_EQ(Run({"rules", "list"}), kCtlOk) << err;
    EXPECT_EQ(out, "Switching profiles with the focused application: on\nNo rules.\n");
    RunAll({{"rules", "add", "class", "equals", "xterm", "3"},
            {"rules", "add", "title", "contains", "Résumé — 日本", "4", "--case-sensitive"},
            {"rules", "disable"}});
    ASSERT_EQ(Run({"rules", "list"}), kCtlOk) << err;
    EXPECT_EQ(out,
              "Switching profiles with the focused application: off\n"
              "1. class equals \"xterm\" -> profile 3\n"
              "2. title contains \"Résumé — 日本\" (case-sensitive) -> profile 4\n");
}

TEST_F(CtlRulesTest, ADamagedFileIsReportedKeptAndReplacedByTheEdit) {
    // Profile 9 lies outside 1 to 5, which is enough to make the whole file unusable.
    test::WriteText(RulesFile(), "[Rule1]\nField=class\nMatch=equals\nPattern=x\nProfile=9\n");
    ASSERT_EQ(Run({"rules", "list"}), kCtlOk) << err;
    EXPECT_NE(out.find("could not be used"), std::string::npos) << out;
    EXPECT_NE(out.find("profile must be 1 to 5"), std::string::npos) << out;
    EXPECT_NE(out.find("No rules."), std::string::npos) << out;
    std::vector<std::filesystem::path> kept;
    // The name of the kept file has a varying end, so it is searched for by its fixed beginning.
    for (const auto& entry : std::filesystem::directory_iterator(home.Path())) {
        if (entry.path().filename().string().starts_with("focus-rules.ini.damaged-")) {
            kept.push_back(entry.path());
        }
    }
    // Has to be fatal, since kept.front() below is undefined on an empty vector.
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_NE(out.find(kept.front().string()), std::string::npos) << out;
    EXPECT_NE(test::ReadText(kept.front()).find("Profile=9"), std::string::npos);

    // The exact comparison of the output proves that the damage report from the list command does
    // not come back with the edit.
    ASSERT_EQ(Run({"rules", "add", "class", "equals", "xterm", "3"}), kCtlOk) << err;
    EXPECT_EQ(out, "Added rule 1: class equals \"xterm\" -> profile 3\n") << "reported once";
}

TEST_F(CtlRulesTest, ASaveThatFailsIsAFailureAndTheFileStays) {
    ASSERT_EQ(Run({"rules", "add", "class", "equals", "xterm", "3"}), kCtlOk) << err;
    const std::string before = test::ReadText(RulesFile());
    // Read permission stays so that ReadText can compare the contents afterwards. The folder is
    // left as it was, so a save that merely renamed a new file over this one could succeed; the
    // test demands a failure instead.
    std::filesystem::permissions(RulesFile(), std::filesystem::perms::owner_read);
    EXPECT_EQ(Run({"rules", "add", "class", "equals", "zsh", "1"}), kCtlFailed);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
    EXPECT_EQ(test::ReadText(RulesFile()), before);
}

// Window holds the options placed after "rules test", and Said is the complete output expected for
// them.
struct TestCase {
    const char* Name;
    Args Window;
    const char* Said;
};

// The three rules are shared by all cases and tell the matching rules apart. Without
// --case-sensitive, "XTerm" matches "xterm". An executable pattern can match the file name at the
// end of a path. "main.cpp - Editor" with class xterm fits rules 1 and 3, and the lower number
// wins. "main.CPP - editor" misses rule 3 because of its case.
TEST_F(CtlRulesTest, TestSaysWhichRuleAWindowGets) {
    RunAll({{"rules", "add", "class", "equals", "xterm", "3"},
            {"rules", "add", "executable", "equals", "firefox", "2"},
            {"rules", "add", "title", "glob", "*.cpp - Editor", "5", "--case-sensitive"}});
    const std::vector<TestCase> cases = {
        {"the class, in any case",
         {"--class", "XTerm"},
         "Window: class \"XTerm\", instance \"\", title \"\", executable \"\"\n"
         "Rule 1 matches: class equals \"xterm\" -> profile 3\n"},
        {"an executable by its file name",
         {"--exe", "/usr/lib/firefox/firefox", "--title", "Home"},
         "Window: class \"\", instance \"\", title \"Home\", executable "
         "\"/usr/lib/firefox/firefox\"\n"
         "Rule 2 matches: executable equals \"firefox\" -> profile 2\n"},
        {"the first match wins",
         {"--class", "xterm", "--title", "main.cpp - Editor"},
         "Window: class \"xterm\", instance \"\", title \"main.cpp - Editor\", executable \"\"\n"
         "Rule 1 matches: class equals \"xterm\" -> profile 3\n"},
        {"a title cannot reach the terminal raw",
         {"--title", "\x1b]0;owned\x07\x1b[31m\r\n\x1f\x7f Ré", "--class", "x\x0by"},
         "Window: class \"x\\x0by\", instance \"\", title "
         "\"\\x1b]0;owned\\x07\\x1b[31m\\r\\n\\x1f\\x7f Ré\", executable \"\"\n"
         "No rule matches: the profile chosen by hand is used\n"},
        {"case-sensitive misses",
         {"--title", "main.CPP - editor", "--instance", "ed"},
         "Window: class \"\", instance \"ed\", title \"main.CPP - editor\", executable \"\"\n"
         "No rule matches: the profile chosen by hand is used\n"},
    };
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Args args = {"rules", "test"};
        args.insert(args.end(), c.Window.begin(), c.Window.end());
        ASSERT_EQ(Run(args), kCtlOk) << err;
        EXPECT_EQ(out, c.Said);
    }
    // Switching off does not stop the dry run: the matching rule is still named, with a note that
    // nothing switches.
    RunAll({{"rules", "disable"}});
    ASSERT_EQ(Run({"rules", "test", "--class", "xterm"}), kCtlOk) << err;
    EXPECT_NE(out.find("Rule 1 matches"), std::string::npos) << out;
    EXPECT_NE(out.find("is off: nothing switches"), std::string::npos) << out;
}

TEST_F(CtlRulesTest, BadUseIsAUsageErrorAndChangesNothing) {
    // One stored rule gives the cases something to damage and fixes which positions exist: "remove
    // 2", "move 1 2" and "--at 3" all point past the end.
    RunAll({{"rules", "add", "class", "equals", "xterm", "3"}});
    const std::string before = test::ReadText(RulesFile());
    const std::vector<Args> cases = {
        {"rules"},
        {"rules", "show"},
        {"rules", "list", "extra"},
        {"rules", "add", "colour", "equals", "x", "1"},
        {"rules", "add", "class", "regex", "x", "1"},
        {"rules", "add", "class", "equals", "", "1"},
        {"rules", "add", "class", "equals", "x", "0"},
        {"rules", "add", "class", "equals", "x", "6"},
        {"rules", "add", "class", "equals", "x"},
        {"rules", "add", "class", "equals", "x", "1", "2"},
        {"rules", "add", "class", "equals", "x", "1", "--loud"},
        {"rules", "add", "class", "equals", "x", "1", "--at"},
        {"rules", "add", "class", "equals", "x", "1", "--at", "3"},
        {"rules", "add", "class", "equals", "x", "1", "--at", "0"},
        {"rules", "remove"},
        {"rules", "remove", "2"},
        {"rules", "remove", "0"},
        {"rules", "remove", "one"},
        {"rules", "move", "1", "2"},
        {"rules", "enable", "now"},
        {"rules", "test", "--class"},
        {"rules", "test", "--pid", "4"},
        {"focus"},
        {"focus", "show"},
    };
    for (const Args& args : cases) {
        std::string line;
        for (const auto& arg : args) {
            line += arg + " ";
        }
        SCOPED_TRACE(line);
        // Misuse has its own exit code, kCtlUsage, apart from kCtlFailed, which stands for a
        // well-formed command that could not be carried out.
        EXPECT_EQ(Run(args), kCtlUsage);
        EXPECT_EQ(out, "");
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(test::ReadText(RulesFile()), before);
    }
}

// SetUp has left no bus to connect to. "rules test" without window options needs the focused
// window from the program, so it fails here, while the same command with options works without
// one.
TEST_F(CtlRulesTest, WithoutARunningProgramFocusCannotBeAsked) {
    const std::vector<std::pair<Args, const char*>> cases = {
        {{"rules", "test"}, "no running vantrel program to ask"},
        {{"focus", "status"}, "no running vantrel program"},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(Run(args), kCtlFailed);
        EXPECT_NE(err.find(said), std::string::npos) << err;
    }
}

// The running program as far as these commands ask it: its state folder on the device object
// and the focus object's properties. It answers from a thread of its own, since vantrel-ctl
// waits for replies without running an event loop.
class FakeProgram : public QThread {
public:
    FakeProgram(QString address, QString stateFolder, QVariantMap focus)
        : address_(std::move(address)), object_(std::move(stateFolder), std::move(focus)) {
        // Calls are handled in the thread of the object they are for.
        object_.moveToThread(this);
    }
    // The thread must have ended before the members go, because run still uses object_ and
    // address_ on its way out, and destroying a running QThread aborts the process.
    ~FakeProgram() override {
        quit();
        wait();
    }
    // Blocks until run has tried to register, so a command started after a true result finds the
    // program on the bus. On false the thread leaves without serving.
    bool Serve() {
        start();
        ready_.acquire();
        return serving_;
    }
    void SetFocus(QVariantMap focus) { object_.SetFocus(std::move(focus)); }

protected:
    void run() override {
        const QString name = "fake-vantrel-" + address_;
        {
            // Qt keeps connections in a table by name, so the bus address in the name keeps
            // programs on different buses apart.
            QDBusConnection bus = QDBusConnection::connectToBus(address_, name);
            // The object is registered before the service name, so a client that sees the name can
            // already reach the object. If the object fails, the name is not requested.
            serving_ = bus.registerVirtualObject(bus::kDevicePath, &object_) &&
                       bus.registerService(bus::kServiceName);
            // Released on failure too, or Serve would wait for ever. It comes after the write to
            // serving_, which makes that value visible to the waiting thread.
            ready_.release();
            if (serving_) {
                // Calls reach object_ through this thread's event loop, which runs until the
                // destructor calls quit.
                exec();
            }
            bus.unregisterObject(bus::kDevicePath);
        }
        // Qt closes a connection once the last QDBusConnection referring to it is gone, which is
        // why bus lives in the inner block.
        QDBusConnection::disconnectFromBus(name);
    }

private:
    class Properties : public QDBusVirtualObject {
    public:
        Properties(QString folder, QVariantMap focus)
            : folder_(std::move(folder)), focus_(std::move(focus)) {}
        QString introspect(const QString&) const override { return {}; }
        // Answers the two property calls by member name and arguments. Missing arguments read as
        // empty strings and match neither. Returning false makes Qt send a D-Bus error to the
        // caller.
        bool handleMessage(const QDBusMessage& message,
                           const QDBusConnection& connection) override {
            const QString asked = message.arguments().value(0).toString();
            if (message.member() == "Get" && asked == bus::kDeviceInterface &&
                message.arguments().value(1).toString() == "StateFolder") {
                // The reply to a property Get is declared as a variant, so the string needs the
                // QDBusVariant wrapper; a bare string would have another signature.
                return connection.send(
                    message.createReply(QVariant::fromValue(QDBusVariant(folder_))));
            }
            if (message.member() == "GetAll" && asked == "org.vantrel.Vantrel1.Focus") {
                // SetFocus runs in the test's thread while this runs in the program's. folder_
                // needs no lock because it does not change after construction.
                const QMutexLocker lock(&mutex_);
                return connection.send(message.createReply(focus_));
            }
            return false;
        }
        void SetFocus(QVariantMap focus) {
            const QMutexLocker lock(&mutex_);
            focus_ = std::move(focus);
        }

    private:
        QString folder_;
        QMutex mutex_;
        QVariantMap focus_;
    };

    QString address_;
    Properties object_;
    QSemaphore ready_;
    bool serving_ = false;
};

// A message bus of the test's own, named to vantrel-ctl as the session bus.
class OwnSessionBus {
public:
    // --nofork keeps the daemon as the direct child that the destructor kills, and
    // --print-address=1 writes its address to standard output, where readLine picks it up. If it
    // does not start, address_ stays empty and the environment is untouched, so tests must check
    // Address first.
    OwnSessionBus() {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted() && daemon_.waitForReadyRead()) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
            setenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8().constData(), 1);
        }
    }
    ~OwnSessionBus() {
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// Builds the reply to GetAll. A followed value of 0 means that no rule's profile is in use; other
// values are printed as they are, so they count from 1.
QVariantMap Focus(QVariantMap window, bool working = true, QString missing = {},
                  unsigned followed = 0) {
    return {{"Source", working ? "x11" : "gnome-shell"},
            {"SourceWorking", working},
            {"SourceMissing", missing},
            {"FocusedWindow", window},
            {"FollowedProfile", followed}};
}

// The quotes in the title check the escaping in the output, and qlonglong fixes the pid as a
// 64-bit integer on the bus.
const QVariantMap kTerminal = {{"app-id", "XTerm"},      {"instance", "xterm"},
                               {"title", "~ \"home\""},  {"executable", "/usr/bin/xterm"},
                               {"pid", qlonglong{4242}}, {"shell", false}};

struct ProgramCase {
    const char* Name;
    QVariantMap Focus;
    Args Command;
    int Exit;
    const char* Said;  // the whole output, or on failure a part of the error
};

TEST_F(CtlRulesTest, FocusIsAskedOfTheRunningProgram) {
    RunAll({{"rules", "add", "class", "equals", "xterm", "3"}});
    const std::vector<ProgramCase> cases = {
        {"rules test takes the focused window",
         Focus(kTerminal),
         {"rules", "test"},
         kCtlOk,
         "Window: class \"XTerm\", instance \"xterm\", title \"~ \\\"home\\\"\", executable "
         "\"/usr/bin/xterm\", pid 4242\n"
         "Rule 1 matches: class equals \"xterm\" -> profile 3\n"},
        {"focus status with a rule's profile",
         Focus(kTerminal, true, {}, 3),
         {"focus", "status"},
         kCtlOk,
         "Focus source: x11 (working)\n"
         "Focused window: class \"XTerm\", instance \"xterm\", title \"~ \\\"home\\\"\", "
         "executable \"/usr/bin/xterm\", pid 4242\n"
         "Profile from a rule: 3\n"},
        {"focus status of a window whose title holds terminal commands",
         Focus({{"app-id", "evil\x1b[8m"}, {"title", "\x1b]52;c;aGk=\x07\x1b[2J"}}),
         {"focus", "status"},
         kCtlOk,
         "Focus source: x11 (working)\n"
         "Focused window: class \"evil\\x1b[8m\", instance \"\", title "
         "\"\\x1b]52;c;aGk=\\x07\\x1b[2J\", executable \"\"\n"
         "Profile from a rule: none (the profile chosen by hand is on the mouse)\n"},
        {"focus status of a source that is missing something",
         Focus({}, false, "enable the extension vantrel-focus"),
         {"focus", "status"},
         kCtlOk,
         "Focus source: gnome-shell (not working: enable the extension vantrel-focus)\n"
         "Focused window: not known yet\n"
         "Profile from a rule: none (the profile chosen by hand is on the mouse)\n"},
        {"the desktop shell has focus",
         Focus({{"app-id", "plasmashell"}, {"shell", true}}),
         {"focus", "status"},
         kCtlOk,
         "Focus source: x11 (working)\n"
         "Focused window: class \"plasmashell\", instance \"\", title \"\", executable \"\" (the "
         "desktop shell)\n"
         "Profile from a rule: none (the profile chosen by hand is on the mouse)\n"},
        {"no focus known yet",
         Focus({}, false, "enable the extension vantrel-focus"),
         {"rules", "test"},
         kCtlFailed,
         "knows no focused window yet (enable the extension vantrel-focus)"},
    };
    // Declared before program, so it is destroyed after it and the program can still sign off from
    // a living bus.
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    // The folder has to be the commands' own home, or they would treat the program as not running.
    FakeProgram program(bus.Address(), QString::fromStdString(home.Path().string()), {});
    ASSERT_TRUE(program.Serve());
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Replaces the whole map, so nothing from the previous case remains: a window without a
        // pid prints none.
        program.SetFocus(c.Focus);
        ASSERT_EQ(Run(c.Command), c.Exit) << err;
        if (c.Exit == kCtlOk) {
            EXPECT_EQ(out, c.Said);
        } else {
            EXPECT_NE(err.find(c.Said), std::string::npos) << err;
        }
    }
}

// The program answers on the bus and has a complete focus to report, so the differing state folder
// is the one reason left for the refusal.
TEST_F(CtlRulesTest, AProgramForAnotherFolderIsNotAsked) {
    OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    test::TempDir other;
    FakeProgram program(bus.Address(), QString::fromStdString(other.Path().string()),
                        Focus(kTerminal));
    ASSERT_TRUE(program.Serve());
    EXPECT_EQ(Run({"focus", "status"}), kCtlFailed);
    EXPECT_NE(err.find("no running vantrel program"), std::string::npos) << err;
}

}  // namespace
}  // namespace vantrel
