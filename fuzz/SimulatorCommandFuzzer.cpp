// Command lines on the emulator's control socket, as vantrel-sim sends them: a fresh emulated
// receiver per input, one command per line, and the reports they schedule delivered.

#include <QCoreApplication>
#include <QList>
#include <cstdint>
#include <cstdlib>

#include "core/settings/AppSettings.h"
#include "device/emulated/EmulatedBackend.h"
#include "device/emulated/SimulatorControl.h"
#include "fuzz/FuzzQt.h"

using namespace vantrel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    EmulatedBackend backend(static_cast<uint16_t>(kDefaultVendorId),
                            static_cast<uint16_t>(kDefaultProductId));
    backend.Open(EmulatedBackend::kDevicePath);
    SimulatorControl control(backend);
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& line : input.split('\n')) {
        const QString answer = control.Execute(QString::fromUtf8(line));
        if (answer.isEmpty() || answer.contains('\n')) {
            std::abort();  // the socket's client reads exactly one line per command
        }
    }
    // Reports scheduled with no latency arrive now; later ones go with the backend.
    QCoreApplication::processEvents();
    return 0;
}
