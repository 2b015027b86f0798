#pragma once

// The keyboard capture behind the key field and macro recording: an application-wide event
// filter, installed only while wanted and while the program is the active one. Each key event
// is mapped to the physical key's Windows virtual-key code, whatever the keyboard layout,
// because the mouse replays key positions, not characters.

#include <QKeyEvent>
#include <QObject>
#include <functional>
#include <optional>

#include "core/macro/NativeKeyMap.h"

namespace vantrel {

class KeyCapture : public QObject {
    Q_OBJECT

public:
    explicit KeyCapture(QObject* parent = nullptr);
    ~KeyCapture() override;

    // Whether a key event is one to take; the others go on as usual.
    std::function<bool(QObject* watched)> Wants;
    // A key taken: its virtual key, or nothing where no key of ours matches; autoRepeat where
    // the platform marks the event as a held key's repeat; the platform's time stamp. True
    // swallows it.
    std::function<bool(std::optional<VirtualKey> key, bool up, bool autoRepeat, uint64_t timeMs)>
        OnKey;

    void SetWanted(bool on);
    bool Wanted() const { return wanted_; }
    // Follows the application's state: no capture while another program is the active one.
    void SetApplicationActive(bool active);

    static std::optional<VirtualKey> MapKeyEvent(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Install(bool on);

    bool wanted_ = false;
    bool installed_ = false;
};

}  // namespace vantrel
