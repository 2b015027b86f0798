/*
 * Turns the argument list into a FirmwareOptions in one pass from left to right, stopping at the
 * first bad argument with its reason in error. Flags are handled in the loop itself, and options
 * with a value go through TakesValue and then TakeValue. Whether the options fit together is
 * checked after the loop, so their order on the command line does not matter.
 */
#include "tools/vantrel-firmware/FirmwareOptions.h"

#include <limits>

#include "core/settings/AppSettings.h"
#include "device/emulated/EmulatedBackend.h"

namespace vantrel {

const char* const kFirmwareUsage =
    "Usage: vantrel-firmware --gadget NODE --udc-file FILE --udc NAME [OPTIONS]\n"
    "       vantrel-firmware --uhid [NODE] [OPTIONS]\n"
    "Plays the emulated mouse's receiver on a USB gadget (its f_hid node, e.g. /dev/hidg0, and\n"
    "its UDC attribute) or on uhid (default /dev/uhid). Prints \"ready\" once it is on the bus.\n"
    "Options:\n"
    "  --control SOCKET   take vantrel-sim commands on this socket\n"
    "  --latency MS       acknowledge after MS milliseconds\n"
    "  --vid HEX --pid HEX  the receiver's vendor and product ids\n"
    "  --name TEXT        the device's name (uhid)\n"
    "  --trace            every report in (>) and out (<) on stderr\n";

namespace {

constexpr int kHexBase = 16;

// The text is read as a wider number first, so an id that is too large is refused instead of cut:
// "FFFF" gives 65535, while "1FFFF" is 131071 and gives nothing.
std::optional<uint16_t> HexId(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok, kHexBase);
    if (!ok || value > std::numeric_limits<uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint16_t>(value);
}

// Takes the value of one option; false, with the reason, when it is wrong.
bool TakeValue(FirmwareOptions& options, const QString& option, const QString& value,
               QString* error) {
    if (option == "--vid" || option == "--pid") {
        const auto id = HexId(value);
        if (!id) {
            *error = option + " needs a hexadecimal id, not \"" + value + "\"";
            return false;
        }
        (option == "--vid" ? options.VendorId : options.ProductId) = *id;
    } else if (option == "--latency") {
        bool ok = false;
        options.LatencyMs = value.toInt(&ok);
        // A failed conversion leaves 0, which is a valid latency, so ok has to be tested as well
        // as the sign.
        if (!ok || options.LatencyMs < 0) {
            *error = "--latency needs milliseconds, not \"" + value + "\"";
            return false;
        }
    } else {
        // Name is what remains after the other tests. An option added to TakesValue without a
        // branch here would overwrite the name.
        QString* field = option == "--gadget"     ? &options.Node
                         : option == "--udc-file" ? &options.UdcFile
                         : option == "--udc"      ? &options.Udc
                         : option == "--control"  ? &options.ControlSocket
                                                  : &options.Name;
        *field = value;
    }
    return true;
}

bool TakesValue(const QString& option) {
    static const QStringList kWithValue = {"--gadget",  "--udc-file", "--udc", "--control",
                                           "--latency", "--vid",      "--pid", "--name"};
    return kWithValue.contains(option);
}

std::optional<QString> Incomplete(const FirmwareOptions& options, bool gadget, bool uhid) {
    // Equal flags mean that both buses were asked for or neither was.
    if (gadget == uhid) {
        return QStringLiteral("give either --gadget NODE or --uhid (see --help)");
    }
    if (gadget && (options.UdcFile.isEmpty() || options.Udc.isEmpty())) {
        return QStringLiteral("--gadget needs --udc-file FILE and --udc NAME");
    }
    return std::nullopt;
}

}  // namespace

std::optional<FirmwareOptions> ParseFirmwareOptions(const QStringList& arguments, QString* error) {
    FirmwareOptions options;
    // The struct starts with zeros, so the receiver's usual ids and latency are set before any
    // argument can replace them.
    options.VendorId = static_cast<uint16_t>(kDefaultVendorId);
    options.ProductId = static_cast<uint16_t>(kDefaultProductId);
    options.LatencyMs = EmulatedBackend::kDefaultLatencyMs;
    bool gadget = false, uhid = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == "--help") {
            // Returns before the check for missing options, so "--help" works alone; Kind has not
            // been settled at this point.
            options.Help = true;
            return options;
        } else if (option == "--trace") {
            options.Trace = true;
        } else if (option == "--uhid") {
            uhid = true;
            // "--uhid --trace" keeps the default node and leaves "--trace" for the next round,
            // while "--uhid /dev/x" takes the path and steps over it. The bounds test comes first
            // because "--uhid" may be the last argument.
            const bool nodeGiven = i + 1 < arguments.size() && !arguments[i + 1].startsWith("--");
            options.Node = nodeGiven ? arguments[++i] : FirmwareOptions::kDefaultUhidNode;
        } else if (!TakesValue(option)) {
            *error = "unknown argument \"" + option + "\" (see --help)";
            return std::nullopt;
        } else if (i + 1 == arguments.size()) {
            *error = option + " needs a value";
            return std::nullopt;
        } else if (!TakeValue(options, option, arguments[++i], error)) {
            return std::nullopt;
        }
        // The reference still names the option here, although i may have moved on to its value.
        gadget = gadget || option == "--gadget";
    }
    if (const auto missing = Incomplete(options, gadget, uhid)) {
        *error = *missing;
        return std::nullopt;
    }
    options.Kind = gadget ? FirmwareOptions::Bus::Gadget : FirmwareOptions::Bus::Uhid;
    return options;
}

}  // namespace vantrel
