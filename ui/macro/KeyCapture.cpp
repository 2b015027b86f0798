/*
 * Filters key events for the whole application and offers them to the host, which first says
 * whether it wants keys for the receiving object and then whether to swallow each one. The wish to
 * capture is kept apart from the installed filter, so capture can pause with the application and
 * resume later.
 */
#include "ui/macro/KeyCapture.h"

#include <QCoreApplication>

namespace vantrel {

KeyCapture::KeyCapture(KeyCaptureHost& host, QObject* parent) : QObject(parent), host_(host) {}

KeyCapture::~KeyCapture() {
    Install(false);
}

void KeyCapture::SetWanted(bool on) {
    wanted_ = on;
    Install(on);
}

void KeyCapture::SetApplicationActive(bool active) {
    // wanted_ is left untouched, so coming back to the program restores the capture.
    Install(active && wanted_);
}

void KeyCapture::Install(bool on) {
    if (on == installed_) {
        return;
    }
    installed_ = on;
    on ? qApp->installEventFilter(this) : qApp->removeEventFilter(this);
}

std::optional<VirtualKey> KeyCapture::MapKeyEvent(const QKeyEvent& event) {
    // The key's place on the keyboard, whatever the layout; its symbol only where X gives no
    // key code of ours.
    std::optional<VirtualKey> vk = MapX11KeyCode(event.nativeScanCode());
    if (!vk) {
        vk = MapX11Keysym(event.nativeVirtualKey());
    }
    // Qt's codes for A to Z equal the Windows virtual-key codes, so they pass unchanged.
    if (!vk && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        vk = VirtualKey{event.key(), false};  // no native key (offscreen): letters still work
    }
    return vk;
}

bool KeyCapture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    if (!host_.WantsKeysFor(watched)) {
        return false;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    // A key without a mapping is still reported, with Key empty, and the host decides its fate.
    return host_.HandleCapturedKey({.Key = MapKeyEvent(key),
                                    .Up = event->type() == QEvent::KeyRelease,
                                    .AutoRepeat = key.isAutoRepeat(),
                                    .TimeMs = key.timestamp()});
}

}  // namespace vantrel
