// vantrel-firmware: plays the emulated mouse's receiver on a USB gadget or on uhid, so the real
// kernel's USB and HID stack carries the program's reports.

#include <fcntl.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/common/FileDescriptor.h"
#include "device/emulated/SimulatorControl.h"
#include "tools/vantrel-firmware/Firmware.h"
#include "tools/vantrel-firmware/FirmwareOptions.h"
#include "tools/vantrel-firmware/GadgetTransport.h"
#include "tools/vantrel-firmware/UhidTransport.h"

namespace {

using namespace vantrel;

constexpr int kFailure = 1;
constexpr const char* kPhys = "vantrel-firmware/uhid";

int Fail(const QString& reason) {
    std::fprintf(stderr, "vantrel-firmware: %s\n", qPrintable(reason));
    return kFailure;
}

// The gadget's node exists only while the gadget is bound, so its transport opens it; /dev/uhid
// is opened here, so that a node that cannot be opened ends the program before anything else.
std::unique_ptr<FirmwareTransport> MakeTransport(const FirmwareOptions& options, QString* error) {
    if (options.Kind == FirmwareOptions::Bus::Gadget) {
        return std::make_unique<GadgetTransport>(
            options.Node.toStdString(), options.UdcFile.toStdString(), options.Udc.toStdString());
    }
    FileDescriptor node(::open(qPrintable(options.Node), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!node.IsOpen()) {
        *error = "cannot open " + options.Node + ": " + QString::fromUtf8(std::strerror(errno));
        return nullptr;
    }
    return std::make_unique<UhidTransport>(
        std::move(node),
        UhidIdentity{options.VendorId, options.ProductId, options.Name.toStdString(), kPhys});
}

// SIGTERM and SIGINT arrive as readable data, so the event loop ends and the receiver leaves
// the bus before the program does. Blocked before Qt starts any thread, so no thread takes them.
sigset_t QuitSignals() {
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    return quitSignals;
}

int Run(QCoreApplication& app, const FirmwareOptions& options, FileDescriptor& quitFd) {
    QString error;
    const auto transport = MakeTransport(options, &error);
    if (!transport) {
        return Fail(error);
    }
    EmulatedBackend backend(options.VendorId, options.ProductId);
    backend.SetLatencyMs(options.LatencyMs);
    SimulatorControl control(backend);
    if (!options.ControlSocket.isEmpty() && !control.Listen(options.ControlSocket, &error)) {
        return Fail("cannot listen on " + options.ControlSocket + ": " + error);
    }
    Firmware firmware(backend, *transport);
    if (options.Trace) {
        firmware.SetTrace(
            [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    }
    QObject::connect(&firmware, &Firmware::Failed, &app, [&app](const QString& reason) {
        Fail(reason);
        app.exit(kFailure);
    });
    QSocketNotifier quit(quitFd.Get(), QSocketNotifier::Read);
    QObject::connect(&quit, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    if (!firmware.Start(&error)) {
        return Fail(error);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = app.exec();
    if (!firmware.Stop(&error)) {
        return Fail(error);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const sigset_t quitSignals = QuitSignals();
    ::sigprocmask(SIG_BLOCK, &quitSignals, nullptr);
    FileDescriptor quitFd(::signalfd(-1, &quitSignals, SFD_NONBLOCK | SFD_CLOEXEC));
    QCoreApplication app(argc, argv);
    QString error;
    const auto options = ParseFirmwareOptions(app.arguments().mid(1), &error);
    if (!options) {
        return Fail(error);
    }
    if (options->Help) {
        std::fputs(kFirmwareUsage, stdout);
        return 0;
    }
    return Run(app, *options, quitFd);
}
