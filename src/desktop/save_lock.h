#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>

namespace desktop {

// The lock a save of the settings holds on "<file>.lock". It is the lock
// QLockFile takes, in the same form (a file made with O_EXCL holding the pid,
// the application and the host on three lines, under flock), so a save and a
// QSettings of another program on the same file keep out of each other's way.
// A lock that no one holds under an exclusive flock is taken over when its
// process is not alive on this host, when it is older than 30 seconds, or when
// its time lies more than a minute ahead; otherwise it is waited for.
//
// Unlike QLockFile it never waits beyond its own deadline, whatever is at the
// path: a folder, a FIFO or a link there is never opened, only waited out.
class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // False when the lock could not be taken before wait ran out.
    bool Take(const QString& path, std::chrono::milliseconds wait);

private:
    QByteArray path_;
    int fd_ = -1;
};

}  // namespace desktop
