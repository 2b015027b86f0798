#pragma once

// org.vantrel.Vantrel1.Focus on /org/vantrel/Vantrel1, as packaging/dbus/org.vantrel.Vantrel1.xml
// declares it: the focus source's state, the focused window and the profile a rule put on the
// mouse, and ReportFocus, through which the compositor's script tells the focused window.
//
// ReportFocus is taken only from the unique name that owns org.kde.KWin or org.gnome.Shell,
// so no other program on the session can steer the mouse's profile by claiming focus. The
// owners are kept up to date from NameOwnerChanged, not asked at each call.

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "service/FocusHost.h"
#include "service/PropertyNotifier.h"

namespace vantrel {

class FocusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantrel.Vantrel1.Focus")
    // ReportFocus takes any arguments and checks them itself (see ReportFocus), so QtDBus
    // cannot write its introspection: it is the contract's, word for word.
    Q_CLASSINFO("D-Bus Introspection",
                "  <interface name=\"org.vantrel.Vantrel1.Focus\">\n"
                "    <property name=\"Source\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"SourceWorking\" type=\"b\" access=\"read\"/>\n"
                "    <property name=\"SourceMissing\" type=\"s\" access=\"read\"/>\n"
                "    <property name=\"FocusedWindow\" type=\"a{sv}\" access=\"read\"/>\n"
                "    <property name=\"FollowedProfile\" type=\"u\" access=\"read\"/>\n"
                "    <method name=\"ReportFocus\">\n"
                "      <arg name=\"app_id\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"instance\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"title\" type=\"s\" direction=\"in\"/>\n"
                "      <arg name=\"pid\" type=\"u\" direction=\"in\"/>\n"
                "      <arg name=\"shell\" type=\"b\" direction=\"in\"/>\n"
                "    </method>\n"
                "  </interface>\n")
    Q_PROPERTY(QString Source READ Source)
    Q_PROPERTY(bool SourceWorking READ SourceWorking)
    Q_PROPERTY(QString SourceMissing READ SourceMissing)
    Q_PROPERTY(QVariantMap FocusedWindow READ Window)
    Q_PROPERTY(uint FollowedProfile READ FollowedProfile)

public:
    static constexpr const char* kAccessDenied = "org.freedesktop.DBus.Error.AccessDenied";
    // The compositors whose scripts report the focus.
    static constexpr std::array<const char*, 2> kReporters = {"org.kde.KWin", "org.gnome.Shell"};

    // path: where object is (to be) registered, for PropertiesChanged.
    FocusAdaptor(QObject& object, FocusHost& host, QDBusConnection bus, const QString& path);
    ~FocusAdaptor() override;

    QString Source() const;
    bool SourceWorking() const;
    QString SourceMissing() const;
    QVariantMap Window() const;
    uint FollowedProfile() const;

    // Sends PropertiesChanged for the properties that changed since the last time. The program
    // calls it whenever the host's source status, focused window or followed profile changes.
    void Refresh();

    // The window a ReportFocus call carries; nothing for other arguments. KWin's script engine
    // passes a JavaScript number as an int or a double, so the pid may come as any number.
    static std::optional<vantrel::FocusedWindow> WindowOf(const QDBusMessage& message);

public slots:
    void ReportFocus(const QDBusMessage& message);

private:
    void AskOwner(const QString& name);
    // The bus name whose owner may report for the source of that name; null: nobody may.
    static const char* ReporterOf(const QString& sourceName);
    bool FromReporter(const QString& sender);

    FocusHost& host_;
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    // Each reporter's unique name, "" when none owns it; absent until known.
    std::map<QString, QString> owners_;
    std::unique_ptr<PropertyNotifier> notifier_;
};

}  // namespace vantrel
