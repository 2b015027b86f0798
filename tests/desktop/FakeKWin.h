/*
 * Plays KWin's script loading for tests and keeps a record of it. Serve takes the service name and
 * registers one object for the whole path tree, so handleMessage receives the calls for every path
 * and sorts them by path, interface and member. Loading a script hands out an id, and that id
 * decides the path at which run is then accepted. Tests set RefuseLoad beforehand and read Calls
 * and Loaded afterwards.
 */
#pragma once

// KWin's scripting interface on a test bus, as far as the program loads its script through it:
// it records each call and runs a loaded script where the KWin version it plays expects.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <optional>
#include <set>

namespace vantrel::test {

class FakeKWin : public QDBusVirtualObject {
public:
    // Where a loaded script is run.
    enum class Runs { OnScriptObject, OnIdObject, OnlyByStart };
    // Ids count up from here, so the first script runs at /Scripting/Script3 or at /3.
    static constexpr int kFirstId = 3;
    static constexpr int kRefused = -1;

    explicit FakeKWin(Runs runs = Runs::OnScriptObject) : runs_(runs) {}
    // Calls still on their way find no object rather than a destroyed one.
    ~FakeKWin() override {
        if (connection_) {
            connection_->unregisterObject("/", QDBusConnection::UnregisterTree);
        }
    }

    bool Serve(QDBusConnection& connection) {
        connection_ = connection;
        // SubPath also brings in calls for paths below the root, which the script objects need
        // because their ids are not known yet. The object is registered before the name, so
        // whoever sees the name finds it answering.
        return connection.registerVirtualObject("/", this, QDBusConnection::SubPath) &&
               connection.registerService("org.kde.KWin");
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (message.path() == "/Scripting" && message.interface() == "org.kde.kwin.Scripting") {
            QVariantList reply;
            if (member == "isScriptLoaded") {
                reply = {Loaded.count(arguments.value(0).toString()) > 0};
            } else if (member == "unloadScript") {
                reply = {Loaded.erase(arguments.value(0).toString()) > 0};
            } else if (member == "loadScript") {
                // A refused load uses up no id.
                const int id = RefuseLoad ? kRefused : nextId_++;
                if (!RefuseLoad) {
                    // Argument 0 is the script's file and argument 1 its plugin name, by which the
                    // other two calls look it up.
                    Loaded.insert(arguments.value(1).toString());
                }
                reply = {id};
            } else if (member != "start") {
                // Qt answers an unhandled call with an error, and the call is not recorded.
                return false;
            }
            Calls.append(QStringList{member}.join(" ") + Arguments(arguments));
            connection.send(message.createReply(reply));
            return true;
        }
        // The last id handed out is one below nextId_, so only the script loaded most recently can
        // be run.
        const QString onScript = QString("/Scripting/Script%1").arg(nextId_ - 1);
        const QString onId = QString("/%1").arg(nextId_ - 1);
        // With OnlyByStart the path stays empty and matches no message, so every run call is
        // refused.
        const QString runsAt = runs_ == Runs::OnScriptObject ? onScript
                               : runs_ == Runs::OnIdObject   ? onId
                                                             : QString();
        if (member == "run" && message.interface() == "org.kde.kwin.Script" &&
            message.path() == runsAt) {
            Calls.append("run " + message.path());
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

    QStringList Calls;
    std::set<QString> Loaded;
    bool RefuseLoad = false;

private:
    static QString Arguments(const QVariantList& arguments) {
        QString text;
        for (const QVariant& argument : arguments) {
            text += " " + argument.toString();
        }
        return text;
    }

    Runs runs_;
    int nextId_ = kFirstId;
    // Kept so that the destructor can unregister the object; empty if Serve was not called.
    std::optional<QDBusConnection> connection_;
};

}  // namespace vantrel::test
