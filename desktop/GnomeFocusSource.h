#pragma once

// GNOME on Wayland: our Shell extension (packaging/gnome-shell) reports each focused window
// through ReportFocus on the program's bus service. The program cannot enable it; the status
// says what the user must do, told apart by what the Shell says of the extension.

#include <QDBusConnection>
#include <QVariantMap>

#include "desktop/ReportedFocusSource.h"

namespace vantrel {

class GnomeFocusSource : public ReportedFocusSource {
    Q_OBJECT

public:
    static constexpr const char* kName = "gnome-shell";
    static constexpr const char* kExtensionUuid = "vantrel-focus@vantrel.org";

    explicit GnomeFocusSource(QDBusConnection bus, QObject* parent = nullptr);

    // Asks the Shell about the extension, without waiting, and listens to its changes.
    void Start() override;

private slots:
    void HandleStateChanged(const QString& uuid, const QVariantMap& info);

private:
    void Judge(const QVariantMap& info);

    QDBusConnection bus_;
};

}  // namespace vantrel
