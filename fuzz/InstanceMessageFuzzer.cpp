// What a later start sends on the instance socket, as the running instance reads it line by
// line: only a show or close message with both marker halves may do anything.

#include <QBuffer>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

#include "desktop/SingleInstance.h"
#include "fuzz/FuzzQt.h"

using namespace vantrel;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartQt<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static SingleInstance instance(InstanceNames::For("/nonexistent/vantrel-fuzz"));
    int requests = 0;
    instance.OnShowRequested = [&] { ++requests; };
    instance.OnCloseRequested = [&] { ++requests; };
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer connection(&bytes);
    connection.open(QIODevice::ReadOnly);
    instance.HandleMessages(connection);
    // Each request takes a whole line of its own.
    if (requests > bytes.count('\n')) {
        std::abort();
    }
    return 0;
}
