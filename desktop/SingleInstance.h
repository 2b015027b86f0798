#pragma once

// One running instance per user and state folder. A lock file stands for the named semaphore; a
// user-only local socket carries the two messages a second start may send: show the window, or
// close the program.

#include <QIODevice>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "core/common/FileDescriptor.h"
#include "core/common/LocalSocket.h"

namespace vantrel {

constexpr int kMsgCloseInstance = 1135;
constexpr int kMsgShowInstance = 1137;
// Both halves must match for a message to be taken.
constexpr uint32_t kInstanceMarkerW = 0x5641;      // below 65536
constexpr uint32_t kInstanceMarkerL = 0x4E54524C;  // full 32 bits
// A message line with its newline is shorter than this; a longer line is dropped whole.
constexpr int kMaxInstanceLine = 64;

// "Vantrel Semaphore" for the given state folder: the lock and socket paths in the user's
// runtime folder.
struct InstanceNames {
    QString LockPath;
    QString SocketPath;
    static InstanceNames For(const QString& stateDir);
};

// A message line as sent between instances: "MESSAGE W L".
QByteArray InstanceMessage(int message, uint32_t w, uint32_t l);

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(InstanceNames names, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock; false when another instance holds it.
    bool TryBecomeFirst();
    // First instance: listen for the messages of later starts.
    bool Listen();

    // Second instance: asks the running one to show its window (then waits 200 ms).
    bool SendShow();
    // Second instance: asks the running one to close, waits up to 2000 ms for its process and
    // kills it when it does not end. Writes what happened to trace.
    bool SendClose(const std::function<void(const QString&)>& trace);

    // Takes the complete lines a later start has sent on its connection; any device will do, so
    // the message handling can be driven without a socket.
    void HandleMessages(QIODevice& connection);

signals:
    // A later start asked for the window, or for the program to close.
    void ShowRequested();
    void CloseRequested();

private:
    // A later start's connection and what it has sent that is not a whole line yet.
    struct Connection {
        FileDescriptor Socket;
        std::unique_ptr<QSocketNotifier> Readable;
        QByteArray Pending;
    };

    void HandleConnection();
    void ReadConnection(int fd);
    void DropConnection(int fd);
    bool Send(int message, qint64* serverPid);

    InstanceNames names_;
    FileDescriptor lock_;
    LocalListener listener_;
    std::unique_ptr<QSocketNotifier> listening_;
    std::map<int, Connection> connections_;
};

}  // namespace vantrel
