// What a later start sends on the instance socket, as the running instance reads it line by
// line: only a show or close message with both marker halves may do anything.

#include <QBuffer>
#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "desktop/SingleInstance.h"
#include "fuzz/FuzzQt.h"

using namespace vantrel;

namespace {

// The most requests the input can hold: one for each whole line short enough for a message.
int MostRequests(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();  // what follows the last newline is no whole line
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const QByteArray& line) {
        return line.size() + 1 < kMaxInstanceLine;
    }));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static SingleInstance instance(InstanceNames::For("/nonexistent/vantrel-fuzz"));
    int requests = 0;
    const QObject thisInput;  // the counters below listen for this input only
    QObject::connect(&instance, &SingleInstance::ShowRequested, &thisInput, [&] { ++requests; });
    QObject::connect(&instance, &SingleInstance::CloseRequested, &thisInput, [&] { ++requests; });
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer connection(&bytes);
    connection.open(QIODevice::ReadOnly);
    instance.HandleMessages(connection);
    // Each request is a whole line of its own; no part of a longer line passes for one.
    if (requests > MostRequests(bytes)) {
        std::abort();
    }
    return 0;
}
