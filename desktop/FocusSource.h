#pragma once

// Where the program learns which window has the keyboard focus: X11's active window, or a
// script in the Wayland compositor that reports it over the session bus. One source runs at a
// time; FocusSources picks it for the desktop in use.

#include <QObject>
#include <QString>

#include "core/rules/FocusedWindow.h"

namespace vantrel {

struct FocusSourceStatus {
    QString Name;  // "x11", "kwin", "gnome-shell", "none"
    bool Working = false;
    // What the user must do for it to work ("enable the extension ..."); empty when nothing.
    QString Missing;
};

class FocusSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~FocusSource() override = default;

    // Starts watching; the current focus is reported once known.
    virtual void Start() = 0;
    virtual FocusSourceStatus Status() const = 0;

signals:
    void FocusChanged(const vantrel::FocusedWindow& window);
    void StatusChanged();
};

}  // namespace vantrel
