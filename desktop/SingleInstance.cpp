#include "desktop/SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace vantrel {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kShowSettleMs = 200;
constexpr int kCloseWaitMs = 2000;
constexpr int kPollMs = 20;
// What one read of a connection may take: many messages, never an endless line.
constexpr size_t kReadRoom = 4096;

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool ProcessAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

InstanceNames InstanceNames::For(const QString& stateDir) {
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        runtime = QDir::tempPath();
    }
    // One instance per state folder: the name carries a digest of its path.
    const QByteArray digest =
        QCryptographicHash::hash(QDir(stateDir).absolutePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    const QString base =
        runtime + "/vantrel-semaphore-" + QString::number(::getuid()) + "-" + digest;
    return {base + ".lock", base + ".sock"};
}

QByteArray InstanceMessage(int message, uint32_t w, uint32_t l) {
    return QByteArray::number(message) + ' ' + QByteArray::number(w) + ' ' + QByteArray::number(l) +
           '\n';
}

SingleInstance::SingleInstance(InstanceNames names, QObject* parent)
    : QObject(parent), names_(std::move(names)) {}

// The socket goes before the lock is let go, so a new first instance never finds it listening.
SingleInstance::~SingleInstance() {
    connections_.clear();
    listening_.reset();
    listener_.Close();
}

bool SingleInstance::TryBecomeFirst() {
    FileDescriptor lock(
        ::open(names_.LockPath.toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.IsOpen()) {
        return true;  // no lock to be had: behave as the only instance
    }
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

bool SingleInstance::Listen() {
    if (!listener_.Listen(LocalPath(names_.SocketPath))) {
        return false;
    }
    listening_ = std::make_unique<QSocketNotifier>(listener_.Fd(), QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, &SingleInstance::HandleConnection);
    return true;
}

// Another user's process is refused by the listener.
void SingleInstance::HandleConnection() {
    for (FileDescriptor socket = listener_.AcceptSameUser(); socket.IsOpen();
         socket = listener_.AcceptSameUser()) {
        const int fd = socket.Get();
        auto readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(readable.get(), &QSocketNotifier::activated, this,
                [this, fd] { ReadConnection(fd); });
        connections_[fd] = Connection{std::move(socket), std::move(readable), {}};
    }
}

// The messages' handlers may run nested event loops (an exit sends the profile back): the
// connection is not read again meanwhile and is looked up afresh once they return.
void SingleInstance::ReadConnection(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    Connection& connection = found->second;
    connection.Readable->setEnabled(false);
    std::string received;
    const LocalRead read = ReadAvailable(fd, received, kReadRoom);
    connection.Pending.append(received.data(), static_cast<qsizetype>(received.size()));
    const qsizetype complete = connection.Pending.lastIndexOf('\n') + 1;
    QByteArray lineBytes = connection.Pending.left(complete);
    connection.Pending.remove(0, complete);
    // What is left has no newline; longer than a message, it never will be one.
    const bool done = read == LocalRead::Ended || connection.Pending.size() >= kMaxInstanceLine;
    QBuffer lines(&lineBytes);
    lines.open(QIODevice::ReadOnly);
    HandleMessages(lines);
    if (done) {
        DropConnection(fd);
    } else if (auto still = connections_.find(fd); still != connections_.end()) {
        still->second.Readable->setEnabled(true);
    }
}

// The notifier may be the one whose signal is being delivered: it goes once that is over.
void SingleInstance::DropConnection(int fd) {
    auto found = connections_.find(fd);
    if (found == connections_.end()) {
        return;
    }
    found->second.Readable->setEnabled(false);
    found->second.Readable.release()->deleteLater();
    connections_.erase(found);
}

void SingleInstance::HandleMessages(QIODevice& connection) {
    while (connection.canReadLine()) {
        const QByteArray line = connection.readLine(kMaxInstanceLine);
        if (!line.endsWith('\n')) {
            // Too long for a message: its tail must not pass for one.
            while (connection.canReadLine() &&
                   !connection.readLine(kMaxInstanceLine).endsWith('\n')) {
            }
            continue;
        }
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 3 || words[1].toUInt() != kInstanceMarkerW ||
            words[2].toUInt() != kInstanceMarkerL) {
            continue;
        }
        const int message = words[0].toInt();
        if (message == kMsgShowInstance) {
            emit ShowRequested();
        } else if (message == kMsgCloseInstance) {
            emit CloseRequested();
        }
    }
}

bool SingleInstance::Send(int message, qint64* serverPid) {
    const FileDescriptor socket = ConnectLocal(LocalPath(names_.SocketPath), kConnectTimeoutMs);
    if (!socket.IsOpen()) {
        return false;
    }
    const auto peer = PeerOf(socket.Get());
    if (!peer || peer->Uid != ::getuid()) {
        return false;
    }
    if (serverPid != nullptr) {
        *serverPid = peer->Pid;
    }
    const QByteArray line = InstanceMessage(message, kInstanceMarkerW, kInstanceMarkerL);
    SendAll(socket.Get(), {line.constData(), static_cast<size_t>(line.size())});
    return true;
}

bool SingleInstance::SendShow() {
    const bool sent = Send(kMsgShowInstance, nullptr);
    QThread::msleep(kShowSettleMs);
    return sent;
}

bool SingleInstance::SendClose(const std::function<void(const QString&)>& trace) {
    qint64 pid = 0;
    if (!Send(kMsgCloseInstance, &pid)) {
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (ProcessAlive(static_cast<pid_t>(pid)) && clock.elapsed() < kCloseWaitMs) {
        QThread::msleep(kPollMs);
    }
    if (!ProcessAlive(static_cast<pid_t>(pid))) {
        trace("Vantrel: the running instance ended");
    } else {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        trace("Vantrel: the running instance did not end within 2000 ms and was terminated");
    }
    return true;
}

}  // namespace vantrel
