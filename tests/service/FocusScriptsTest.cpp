// The compositors' scripts call the program by the names the program answers to: each script's
// service, path, interface, method and arguments are read from its text and compared with the
// service's constants and the bus contract, and each package's name with the one the program
// loads or asks for.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <map>

#include "desktop/GnomeFocusSource.h"
#include "desktop/KWinFocusSource.h"
#include "service/BusContract.h"
#include "service/BusNames.h"

namespace vantrel {
namespace {

QString Read(const QString& relative) {
    QFile file(QString(VANTREL_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The items of a list that begins at from (just after its opening bracket), split at the commas
// outside brackets and quotes.
QStringList ItemsOf(const QString& source, qsizetype from) {
    QStringList arguments;
    QString current;
    int depth = 0;
    QChar quote;
    for (qsizetype i = from; i < source.size(); ++i) {
        const QChar c = source[i];
        if (!quote.isNull()) {
            quote = c == quote ? QChar() : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']' || c == '}') {
            if (depth-- == 0) {
                break;
            }
        } else if (c == ',' && depth == 0) {
            arguments.append(current.trimmed());
            current.clear();
            continue;
        }
        current.append(c);
    }
    // A trailing comma leaves no item.
    if (!current.trimmed().isEmpty()) {
        arguments.append(current.trimmed());
    }
    return arguments;
}

// The arguments of the first call to callee.
QStringList ArgumentsOf(const QString& source, const QString& callee) {
    const qsizetype start = source.indexOf(callee + "(");
    return start < 0 ? QStringList() : ItemsOf(source, start + callee.size() + 1);
}

// An argument's text: a quoted literal, or a constant the script declares with one.
QString ValueOf(const QString& source, const QString& argument) {
    static const QRegularExpression literal(R"(^(["'])(.*)\1$)");
    if (const auto match = literal.match(argument); match.hasMatch()) {
        return match.captured(2);
    }
    const QRegularExpression constant(QString(R"(const\s+%1\s*=\s*(["'])([^"']*)\1\s*;)")
                                          .arg(QRegularExpression::escape(argument)));
    const auto match = constant.match(source);
    return match.hasMatch() ? match.captured(2) : "<" + argument + " is no constant>";
}

// The D-Bus types of ReportFocus's arguments in the contract, in order.
QString ContractSignature() {
    const test::Members focus =
        test::ReadInterface(Read("packaging/dbus/org.vantrel.Vantrel1.xml"), bus::kFocusInterface);
    QString signature;
    for (const QString& argument : focus.at(QString("method ") + bus::kReportFocusMethod)) {
        signature += argument.section(':', 1, 1);
    }
    return signature;
}

struct Script {
    const char* Path;
    const char* Callee;
    // Whether the arguments after the method come packed: KWin passes them one by one,
    // GLib packs them into one tuple.
    bool Tuple;
};

void PrintTo(const Script& script, std::ostream* out) {
    *out << script.Path;
}

class FocusScripts : public ::testing::TestWithParam<Script> {};

TEST_P(FocusScripts, CallReportFocusByTheServicesNames) {
    const Script& script = GetParam();
    const QString source = Read(script.Path);
    const QStringList arguments = ArgumentsOf(source, script.Callee);
    ASSERT_GE(arguments.size(), 5) << "no call to " << script.Callee;
    EXPECT_EQ(ValueOf(source, arguments[0]), bus::kServiceName);
    EXPECT_EQ(ValueOf(source, arguments[1]), bus::kDevicePath);
    EXPECT_EQ(ValueOf(source, arguments[2]), bus::kFocusInterface);
    EXPECT_EQ(ValueOf(source, arguments[3]), bus::kReportFocusMethod);
    const QString contract = ContractSignature();
    EXPECT_EQ(contract, bus::kReportFocusSignature);
    if (!script.Tuple) {
        EXPECT_EQ(arguments.size() - 4, contract.size()) << "arguments after the method";
        return;
    }
    static const QRegularExpression variant(R"(new GLib\.Variant\(\s*'\((\w+)\)',\s*\[)");
    const auto packed = variant.match(arguments[4]);
    ASSERT_TRUE(packed.hasMatch()) << arguments[4].toStdString();
    EXPECT_EQ(packed.captured(1), contract);
    EXPECT_EQ(ArgumentsOf(arguments[4], "new GLib.Variant").size(), 2);
    EXPECT_EQ(ItemsOf(arguments[4], arguments[4].indexOf('[') + 1).size(), contract.size())
        << "values in the tuple";
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, FocusScripts,
    ::testing::Values(Script{"packaging/kwin/vantrel-focus/contents/code/main.js", "callDBus",
                             false},
                      Script{"packaging/gnome-shell/43/vantrel-focus@vantrel.org/extension.js",
                             "Gio.DBus.session.call", true},
                      Script{"packaging/gnome-shell/45/vantrel-focus@vantrel.org/extension.js",
                             "Gio.DBus.session.call", true}));

QJsonObject Metadata(const QString& path) {
    return QJsonDocument::fromJson(Read(path).toUtf8()).object();
}

TEST(FocusScriptPackages, AreNamedAsTheProgramLoadsOrAsksForThem) {
    const QString kwin = QString("packaging/kwin/%1/").arg(KWinFocusSource::kPluginName);
    EXPECT_EQ(Metadata(kwin + "metadata.json")["KPlugin"].toObject()["Id"].toString(),
              KWinFocusSource::kPluginName);
    EXPECT_EQ(Metadata(kwin + "metadata.json")["X-Plasma-MainScript"].toString(), "code/main.js");
    for (const char* shell : {"43", "45"}) {
        const QString folder =
            QString("packaging/gnome-shell/%1/%2/").arg(shell, GnomeFocusSource::kExtensionUuid);
        EXPECT_EQ(Metadata(folder + "metadata.json")["uuid"].toString(),
                  GnomeFocusSource::kExtensionUuid)
            << shell;
    }
}

TEST(FocusScriptArguments, AreSplitAtTheTopLevelOnly) {
    EXPECT_EQ(ArgumentsOf("x; f(a, g(b, c), 'd,e', [1, 2]) + 1", "f"),
              (QStringList{"a", "g(b, c)", "'d,e'", "[1, 2]"}));
    EXPECT_EQ(ItemsOf("[a, b(c, d),\n]", 1), (QStringList{"a", "b(c, d)"}));
    EXPECT_EQ(ValueOf("const NAME = 'value';", "NAME"), "value");
    EXPECT_EQ(ValueOf("let NAME = 'value';", "NAME"), "<NAME is no constant>");
}

}  // namespace
}  // namespace vantrel
