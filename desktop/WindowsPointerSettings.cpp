// The desktop's pointer settings on Windows, through SystemParametersInfo. Every write is stored
// in the user profile and announced to other programs.

#include <windows.h>

#include "desktop/PointerSettings.h"

namespace vantrel {

namespace {

// Used by each write below, so a new setter that leaves it out would change the setting for the
// running session alone.
constexpr UINT kWriteFlags = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;

// Nothing is cached: each read asks Windows anew and gives nullopt when the call fails. Writes
// return nothing, so a caller that must know whether one took effect has to read the value back.
class WindowsSettings : public PointerSettingsBackend {
public:
    std::optional<std::array<int, 3>> ReadAcceleration() override {
        // SPI_GETMOUSE fills three ints, the two thresholds and then the acceleration, so the
        // buffer may not be smaller.
        int mouse[3] = {};
        if (!SystemParametersInfoA(SPI_GETMOUSE, 0, mouse, 0)) {
            return std::nullopt;
        }
        return std::array<int, 3>{mouse[0], mouse[1], mouse[2]};
    }
    void WriteAcceleration(const std::array<int, 3>& values) override {
        // The call takes a non-const pointer, hence the copy of the caller's values.
        int mouse[3] = {values[0], values[1], values[2]};
        SystemParametersInfoA(SPI_SETMOUSE, 0, mouse, kWriteFlags);
    }
    std::optional<int> ReadSpeed() override {
        int speed = 0;
        return SystemParametersInfoA(SPI_GETMOUSESPEED, 0, &speed, 0) ? std::optional<int>(speed)
                                                                      : std::nullopt;
    }
    // Not symmetrical with ReadSpeed, which passes an address to be filled. An address passed here
    // would itself be taken as the speed.
    void WriteSpeed(int speed) override {
        // The speed travels as the pointer argument's value itself.
        SystemParametersInfoA(SPI_SETMOUSESPEED, 0,
                              reinterpret_cast<PVOID>(static_cast<INT_PTR>(speed)), kWriteFlags);
    }
    std::optional<int> ReadWheelLines() override {
        UINT lines = 0;
        if (!SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) {
            return std::nullopt;
        }
        return static_cast<int>(lines);  // WHEEL_PAGESCROLL reads as -1
    }
    void WriteWheelLines(int lines) override {
        // A -1 from ReadWheelLines turns back into the largest UINT, which is WHEEL_PAGESCROLL, so
        // scrolling by whole pages survives being read and written back.
        SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, static_cast<UINT>(lines), nullptr,
                              kWriteFlags);
    }
    std::optional<int> ReadTrails() override {
        int trails = 0;
        return SystemParametersInfoA(SPI_GETMOUSETRAILS, 0, &trails, 0) ? std::optional<int>(trails)
                                                                        : std::nullopt;
    }
    void WriteTrails(int count) override {
        SystemParametersInfoA(SPI_SETMOUSETRAILS, static_cast<UINT>(count), nullptr, kWriteFlags);
    }
    std::optional<int> ReadDoubleClickTime() override {
        // GetDoubleClickTime has no failure result, so this read always holds a value.
        return static_cast<int>(GetDoubleClickTime());
    }
    void WriteDoubleClickTime(int milliseconds) override {
        SystemParametersInfoA(SPI_SETDOUBLECLICKTIME, static_cast<UINT>(milliseconds), nullptr,
                              kWriteFlags);
    }
};

}  // namespace

std::unique_ptr<PointerSettingsBackend> MakeDesktopPointerSettings() {
    return std::make_unique<WindowsSettings>();
}

}  // namespace vantrel
