/*
 * Answers the commands that deal with the mouse and its receiver: listing HID devices, applying a
 * profile, and reporting status. DevicesCommand, ApplyCommand and StatusCommand work on the
 * session's own link, which PrepareLink readies before they look for the receiver or list what is
 * plugged in. ConnectReceiver adds the search for the receiver and turns a failed one into an
 * error, while StatusCommand searches on its own because an absent receiver is an answer there.
 * StatusOverBus gives the same kind of report from the state of the running program, without
 * touching the link. Failures leave as CommandError or UsageError, which carry the exit code.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <iomanip>

#include "cli/CtlSession.h"
#include "cli/RunningProgram.h"
#include "device/AccessDenial.h"
#include "device/DeviceLink.h"
#include "device/ReceiverMatch.h"
#include "device/ReportDescriptor.h"

namespace vantrel {

namespace {

// Bytes as two-digit upper-case hex parted by spaces: 0x08, 0x1F gives "08 1F", and no bytes give
// an empty string. The buffer holds the longest piece exactly: a space, two digits and the
// terminating zero.
std::string Hex(const uint8_t* data, std::size_t size) {
    std::string text;
    char byte[4];
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", data[i]);
        text += byte;
    }
    return text;
}

// The mask keeps the low 16 bits, so the text is four digits whatever the caller casts in: 0x5A
// gives "005A", and a setting of -1 gives "FFFF".
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// The set is ordered, so the ids come out ascending, as in "1,3". std::to_string widens each
// uint8_t to int and so writes a number; appending the id itself would add a raw character.
std::string IdList(const std::set<uint8_t>& ids) {
    std::string text;
    for (uint8_t id : ids) {
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(id);
    }
    return text.empty() ? "none" : text;
}

// The session's link, ready for a command that talks to the mouse: its reports traced when
// asked, the emulated mouse's control socket open when one was named.
DeviceLink& PrepareLink(CtlSession& s, std::ostream& out) {
    // Checked before the link is used, so that a command given a socket that did not open fails
    // here instead of running without it.
    if (const auto& error = s.Program.ControlSocketError()) {
        throw CommandError("cannot open the control socket \"" + s.Options.SimulatorSocket +
                           "\": " + error->toStdString());
    }
    DeviceLink& link = s.Program.Link();
    if (s.Options.Trace) {
        // One listener, however often the link is prepared.
        QObject::disconnect(&link.Receiver(), &ReceiverLink::Traced, nullptr, nullptr);
        // The lambda keeps a reference to the stream, so the stream must outlive every report the
        // link can still trace. Each report is flushed as it passes, which keeps the trace in step
        // with the exchange even if the command later fails.
        QObject::connect(&link.Receiver(), &ReceiverLink::Traced,
                         [&out](char direction, const QByteArray& report) {
                             out << direction << " "
                                 << Hex(reinterpret_cast<const uint8_t*>(report.constData()),
                                        static_cast<std::size_t>(report.size()))
                                 << "\n"
                                 << std::flush;
                         });
    }
    return link;
}

// Checked first by the commands that use the session's link: Qt timers and event loops, such as
// the wait in StatusCommand, need an application object.
void RequireApplication() {
    if (QCoreApplication::instance() == nullptr) {
        throw CommandError("internal: device commands need a Qt application object");
    }
}

std::string NoReceiverMessage(const CtlSession& s) {
    return "no receiver found (looking for VID " +
           Hex4(static_cast<unsigned>(s.Settings.VendorId)) + ", PID " +
           Hex4(static_cast<unsigned>(s.Settings.ProductId)) +
           " in config.ini); \"vantrel-ctl devices\" shows what is there";
}

// The receiver that is there but may not be opened, named with the reason; empty when none.
std::string UnopenableReceiverMessage(CtlSession& s) {
    // Both callers ask only after LookForReceiver has returned false; an empty result tells them
    // that no refused receiver is known, so they fall back to their plain wording.
    const auto& denied = s.Program.Link().Receiver().Denied();
    if (!denied) {
        return {};
    }
    return "the receiver " + denied->Path + " cannot be opened: " + DescribeAccessDenial(*denied);
}

// Writes one device: its path and ids, a line for each top-level collection in its report
// descriptor, then the verdict of CheckReceiver on it under the current settings.
void DescribeDevice(CtlSession& s, const HidDeviceInfo& d, std::ostream& out) {
    const ReceiverMismatch verdict = CheckReceiver(d, s.Settings);
    out << d.Path << "  " << Hex4(d.VendorId) << ":" << Hex4(d.ProductId);
    if (!d.Name.empty()) {
        out << "  " << d.Name;
    }
    out << "\n";
    for (const TopLevelCollection& c : ParseReportDescriptor(d.Descriptor)) {
        out << "    usage " << Hex4(c.UsagePage) << ":" << Hex4(c.Usage) << ", input "
            << c.InputReportByteLength << " bytes (ids " << IdList(c.InputValueReportIds)
            << "), output " << c.OutputReportByteLength << " bytes (ids "
            << IdList(c.OutputValueReportIds) << ")\n";
    }
    // Three outcomes: the receiver itself, with the reason when access is refused; a device that
    // fails on its ids alone but has the receiver's signature, for which the exact VID and PID to
    // put in the settings file are printed; and anything else, with the mismatch named.
    if (verdict == ReceiverMismatch::None) {
        out << "    the receiver";
        if (!s.Program.Backend().MayOpen(d.Path)) {
            out << ", but you may not open it: " << DescribeAccessDenial(d);
        }
        out << "\n";
    } else if (verdict == ReceiverMismatch::VendorOrProduct && HasReceiverSignature(d)) {
        out << "    a receiver with other ids: set VID=" << Hex4(d.VendorId)
            << " and PID=" << Hex4(d.ProductId) << " in " << s.Paths.Settings().ConfigIni.string()
            << "\n";
    } else {
        out << "    not the receiver: " << DescribeMismatch(verdict) << "\n";
    }
}

}  // namespace

void DevicesCommand(CtlSession& s, const CtlArgs&, std::ostream& out) {
    RequireApplication();
    PrepareLink(s, out);
    // Enumerates without looking for the receiver, so the list can be had when no receiver matches
    // the settings. An empty list is a normal answer, not a failure.
    const auto devices = s.Program.Backend().Enumerate();
    if (devices.empty()) {
        out << (s.Options.Simulate ? "The emulated receiver is unplugged.\n"
                                   : "No HID devices found (there are no /dev/hidraw* nodes).\n");
        return;
    }
    for (const HidDeviceInfo& d : devices) {
        DescribeDevice(s, d, out);
    }
}

void ConnectReceiver(CtlSession& s, std::ostream& out) {
    RequireApplication();
    PrepareLink(s, out);
    if (!s.Program.LookForReceiver()) {
        // Asked after the failed search. A receiver that is present but refused needs another
        // remedy than a missing one, so its reason takes precedence over the message about ids.
        const std::string unopenable = UnopenableReceiverMessage(s);
        throw CommandError(unopenable.empty() ? NoReceiverMessage(s) : unopenable);
    }
}

void ApplyCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    RequireApplication();
    if (!args.empty()) {
        // The user counts profiles from 1 and the store from 0, so "3" selects index 2. Without an
        // argument the current profile is applied.
        s.Store.SelectProfile(ParseProfileNumber(args[0]) - 1);
    }
    ConnectReceiver(s, out);
    // As in the window, a file that cannot be written does not keep the profile from the mouse,
    // but the command fails and says so.
    const ApplyResult result = s.Program.ApplyProfile(DeviceProfileUpdate::MakeCurrent);
    // The outcome of saving is noted here but reported last: a profile that cannot be sent, or a
    // command the mouse did not take, matters more than an unwritten file.
    const bool saved = s.Store.SaveFailure().empty();
    if (result.Impossible) {
        throw CommandError("profile " + std::to_string(s.Bank.Index.Current + 1) +
                           " cannot go to the mouse: " + DescribeFieldProblem(*result.Impossible) +
                           "; nothing was sent");
    }
    if (!result.Complete) {
        // Failed may be dereferenced only here, once the result is known to be neither impossible
        // nor complete. The first byte is shown as a decimal number and the whole command in hex.
        const DeviceCommand& c = *result.Failed;
        throw CommandError("the mouse did not take command " + std::to_string(c[0]) + " (" +
                           Hex(c.data(), c.size()) + "): " + CommandResultName(result.FailedAs) +
                           "; " + std::to_string(result.CommandsAcknowledged) +
                           " acknowledged before it");
    }
    if (!saved) {
        throw CommandError("profile " + std::to_string(s.Bank.Index.Current + 1) +
                           " was sent to the mouse but not saved: " + s.Store.SaveFailure());
    }
    out << "Profile " << s.Bank.Index.Current + 1 << " applied: " << result.CommandsAcknowledged
        << " commands acknowledged\n";
}

StatusRequest ParseStatusRequest(const CtlArgs& args) {
    StatusRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            request.Json = true;
        } else if (args[i] == "--wait" && i + 1 < args.size()) {
            try {
                // The increment consumes the value, so the loop does not read it as an option
                // next. Text that is no number or too large for int makes stoi throw and becomes
                // -1, so it meets the same usage error as a negative value; 0 is accepted.
                request.WaitMs = std::stoi(args[++i]);
            } catch (const std::exception&) {
                request.WaitMs = -1;
            }
            if (request.WaitMs < 0) {
                throw UsageError("--wait needs milliseconds");
            }
        } else {
            throw UsageError("unknown option \"" + args[i] + "\"");
        }
    }
    return request;
}

void StatusCommand(CtlSession& s, const CtlArgs& args, std::ostream& out) {
    RequireApplication();
    const StatusRequest request = ParseStatusRequest(args);
    const bool json = request.Json;
    const int waitMs = request.WaitMs;
    DeviceLink& link = PrepareLink(s, out);
    const bool connected = s.Program.LookForReceiver();
    BatteryMonitor& battery = link.Battery();
    // The loop ends at the first battery change or after waitMs, whichever comes first, so a mouse
    // that stays silent cannot hang the command. With no receiver there is nothing to wait for and
    // the report follows at once.
    if (connected) {
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        QObject::connect(&link, &DeviceLink::BatteryChanged, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Levels are stored from 0 and shown from 1, so 2 is reported as 3. A negative value means
    // unknown and is written as -1 in JSON and "unknown" in text.
    const int level = s.Settings.ActiveCpiLevel;
    if (json) {
        out << "{\"connected\": " << (connected ? "true" : "false")
            << ", \"battery_reading\": " << battery.Reading()
            << ", \"battery_picture\": " << battery.PictureIndex()
            << ", \"charging\": " << (battery.Charging() ? "true" : "false")
            << ", \"active_cpi_level\": " << (level >= 0 ? level + 1 : -1) << "}\n";
        return;
    }
    // Only the text form explains why a receiver could not be opened; the JSON form has just the
    // connected flag.
    const std::string unopenable = connected ? std::string() : UnopenableReceiverMessage(s);
    out << "Receiver:          " << (connected ? "connected" : "not connected")
        << (unopenable.empty() ? "" : ": " + unopenable) << "\n";
    out << "Battery:           "
        << (battery.Reading() < 0 ? std::string("unknown") : std::to_string(battery.Reading()))
        << " (picture " << BatteryPictureFile(battery.PictureIndex()) << ")\n";
    out << "CPI level in use:  " << (level >= 0 ? std::to_string(level + 1) : "unknown") << "\n";
}

void StatusOverBus(RunningProgram& program, const CtlArgs& args, std::ostream& out) {
    // Parsed before the program is asked, so a wrong option fails without a bus call. Only the
    // JSON flag is used afterwards; the state is printed as it is received, with no wait.
    const StatusRequest request = ParseStatusRequest(args);
    const ProgramState state = program.State();
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    if (request.Json) {
        // The keys differ from StatusCommand's: battery_percent stands in place of
        // battery_reading, and "source" lets a script tell which of the two answered. The CPI
        // level is written as received, with no 1 added.
        out << "{\"connected\": " << flag(state.Connected)
            << ", \"battery_percent\": " << state.BatteryPercent
            << ", \"charging\": " << flag(state.Charging)
            << ", \"battery_low\": " << flag(state.BatteryLow)
            << ", \"active_cpi_level\": " << state.ActiveCpiLevel
            << ", \"device_profile\": " << state.DeviceProfile
            << ", \"polling_rate\": " << state.PollingRate << ", \"busy\": " << flag(state.Busy)
            << ", \"source\": \"program\"}\n";
        return;
    }
    out << "Receiver:          " << (state.Connected ? "connected" : "not connected") << "\n";
    out << "Battery:           "
        << (state.BatteryPercent < 0 ? std::string("unknown")
                                     : std::to_string(state.BatteryPercent) + " %")
        << (state.Charging ? ", charging" : "") << (state.BatteryLow ? ", low" : "") << "\n";
    out << "CPI level in use:  " << state.ActiveCpiLevel << "\n";
    out << "Profile on mouse:  " << state.DeviceProfile << "\n";
    out << "Answered by:       the running vantrel program\n";
}

}  // namespace vantrel
