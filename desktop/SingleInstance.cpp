#include "desktop/SingleInstance.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace vantrel {

namespace {

constexpr int kConnectTimeoutMs = 1000;
constexpr int kShowSettleMs = 200;
constexpr int kCloseWaitMs = 2000;
constexpr int kPollMs = 20;

bool PeerUid(qintptr fd, uid_t& uid, pid_t& pid) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return false;
    }
    uid = credentials.uid;
    pid = credentials.pid;
    return true;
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
    : QObject(parent), names_(std::move(names)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::HandleConnection);
}

// The server closes before the lock is let go, so a new first instance never finds it listening.
SingleInstance::~SingleInstance() {
    server_.close();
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
    QLocalServer::removeServer(names_.SocketPath);
    return server_.listen(names_.SocketPath);
}

void SingleInstance::HandleConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        uid_t uid = 0;
        pid_t pid = 0;
        if (!PeerUid(socket->socketDescriptor(), uid, pid) || uid != ::getuid()) {
            socket->disconnectFromServer();  // another user's process is refused
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket] { HandleMessages(*socket); });
    }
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
    QLocalSocket socket;
    socket.connectToServer(names_.SocketPath);
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    uid_t uid = 0;
    pid_t pid = 0;
    if (!PeerUid(socket.socketDescriptor(), uid, pid) || uid != ::getuid()) {
        return false;
    }
    if (serverPid != nullptr) {
        *serverPid = pid;
    }
    socket.write(InstanceMessage(message, kInstanceMarkerW, kInstanceMarkerL));
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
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
