// vantrel-sim: drives the emulated mouse of a program started with --simulate=SOCKET.

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "core/common/LocalSocket.h"

namespace {

constexpr int kTimeoutMs = 3000;
// The state answer grows with what the mouse was told; this is far above it.
constexpr size_t kMaxAnswer = 1 << 20;

// Only help text: main compares no command with this list and passes the words on as typed, so the
// other end of the socket decides what is valid.
constexpr const char* kUsage =
    "Usage: vantrel-sim SOCKET COMMAND\n"
    "Commands:\n"
    "  plug | unplug          connect or pull the receiver\n"
    "  unplug-after N         pull the receiver right after it takes N more commands\n"
    "  notices on|off         announce arrivals and removals, or not (no udev monitor)\n"
    "  deny-open on|off       refuse to open the receiver, as without the udev rule\n"
    "  deny-open seat         refuse it though the rule matched: no local seat session\n"
    "  fail-read              fail a read of the open receiver\n"
    "  battery N              send a battery report with value N (0 = charging, 255 = full)\n"
    "  charging               the same as battery 0\n"
    "  cpi N                  report that the CPI level N (0..5) was chosen on the mouse\n"
    "  acks on|off            acknowledge every command, or none\n"
    "  acks only B...         acknowledge only the given command bytes (e.g. 178 49)\n"
    "  acks wrong             acknowledge every command with another command's byte\n"
    "  raw B...               send the given bytes as one input report (report id first)\n"
    "  latency MS             acknowledge after MS milliseconds\n"
    "  state                  what the mouse has been told so far, as JSON\n";

}  // namespace

// One run is one exchange: connect, send one line, read one line, print it. The exit status is 0
// for an accepted command or --help, 1 when connecting fails, no line comes back or the answer
// starts with "error:", and 2 for too few arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The size is tested first, so args[0] is read only with two or more entries; --help alone has
    // size 1 and enters here too. value(0) below gives an empty string for an empty list.
    if (args.size() < 2 || args[0] == "--help") {
        std::fputs(kUsage, args.value(0) == "--help" ? stdout : stderr);
        return args.value(0) == "--help" ? 0 : 2;
    }
    std::string error;
    // takeFirst also removes the socket path, so what is left in args is the command alone.
    const vantrel::FileDescriptor socket = vantrel::ConnectLocal(
        QFile::encodeName(args.takeFirst()).toStdString(), kTimeoutMs, &error);
    if (!socket.IsOpen()) {
        std::fprintf(stderr, "vantrel-sim: cannot connect: %s\n", error.c_str());
        return 1;
    }
    // The newline ends the request: the words acks, only, 178 and 49 go out as the single line
    // "acks only 178 49".
    vantrel::SendAll(socket.Get(), (args.join(' ') + "\n").toStdString());
    const auto line = vantrel::ReceiveLine(socket.Get(), kMaxAnswer);
    if (!line) {
        std::fprintf(stderr, "vantrel-sim: no answer\n");
        return 1;
    }
    const QString answer = QString::fromStdString(*line).trimmed();
    std::printf("%s\n", qPrintable(answer));
    return answer.startsWith("error:") ? 1 : 0;
}
