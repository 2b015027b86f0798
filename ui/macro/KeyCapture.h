#pragma once

// The keyboard capture behind the key field and macro recording: an application-wide event
// filter, installed only while wanted and while the program is the active one. Each key event
// is mapped to the physical key's Windows virtual-key code, whatever the keyboard layout,
// because the mouse replays key positions, not characters.

#include <QKeyEvent>
#include <QObject>
#include <cstdint>
#include <optional>

#include "core/macro/NativeKeyMap.h"

namespace vantrel {

// A key event the capture took.
struct CapturedKey {
    std::optional<VirtualKey> Key;  // nothing where no key of ours matches
    bool Up = false;
    bool AutoRepeat = false;  // the platform marks it as a held key's repeat
    uint64_t TimeMs = 0;      // the platform's time stamp
};

// What the capture asks of the window it captures for.
class KeyCaptureHost {
public:
    // Whether a key event sent to watched is one to take; the others go on as usual.
    virtual bool WantsKeysFor(QObject* watched) const = 0;
    // True swallows the key.
    virtual bool HandleCapturedKey(const CapturedKey& key) = 0;

protected:
    ~KeyCaptureHost() = default;
};

class KeyCapture : public QObject {
    Q_OBJECT

public:
    KeyCapture(KeyCaptureHost& host, QObject* parent);
    ~KeyCapture() override;

    void SetWanted(bool on);
    bool Wanted() const { return wanted_; }
    // Follows the application's state: no capture while another program is the active one.
    void SetApplicationActive(bool active);

    static std::optional<VirtualKey> MapKeyEvent(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Install(bool on);

    KeyCaptureHost& host_;
    bool wanted_ = false;
    bool installed_ = false;
};

}  // namespace vantrel
