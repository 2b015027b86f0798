#pragma once

// vantrel-firmware's command line: which bus the receiver goes on (a USB gadget's f_hid node, or
// uhid), the control socket, and the ids and latency the receiver starts with.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vantrel {

struct FirmwareOptions {
    enum class Bus { Gadget, Uhid };
    static constexpr const char* kDefaultUhidNode = "/dev/uhid";
    static constexpr const char* kDefaultName = "Emulated receiver";

    Bus Kind = Bus::Gadget;
    QString Node;
    QString UdcFile;
    QString Udc;
    QString ControlSocket;
    int LatencyMs = 0;
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
    QString Name = kDefaultName;
    bool Trace = false;
    bool Help = false;
};

extern const char* const kFirmwareUsage;

// The options of arguments (without the program name); nothing, with the reason, when they are
// wrong.
std::optional<FirmwareOptions> ParseFirmwareOptions(const QStringList& arguments, QString* error);

}  // namespace vantrel
