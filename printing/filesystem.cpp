// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesystem.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {
    int errorOf(int result) { return result == 0 ? 0 : errno; }
}

FileSystem& FileSystem::real()
{
    static FileSystem files;
    return files;
}

int FileSystem::openUnnamed(const QByteArray& folder, int& fd)
{
    // The file is named later through /proc/self/fd; without /proc it could never be named.
    if (::access("/proc/self/fd", X_OK) != 0)
        return EOPNOTSUPP;
    fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    return fd < 0 ? errno : 0;
}

int FileSystem::createNew(const QByteArray& path, int& fd)
{
    fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    return fd < 0 ? errno : 0;
}

int FileSystem::write(int fd, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

int FileSystem::sync(int fd) { return errorOf(::fsync(fd)); }

// Even a failed close releases the descriptor on Linux, so it is never closed twice.
int FileSystem::close(int fd) { return errorOf(::close(fd)); }

int FileSystem::statusOf(const QByteArray& path, struct stat& status)
{
    return errorOf(::stat(path.constData(), &status));
}

int FileSystem::setMode(int fd, mode_t mode) { return errorOf(::fchmod(fd, mode)); }

int FileSystem::setGroup(int fd, gid_t group) { return errorOf(::fchown(fd, static_cast<uid_t>(-1), group)); }

int FileSystem::linkUnnamed(int fd, const QByteArray& path)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return errorOf(::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW));
}

int FileSystem::rename(const QByteArray& from, const QByteArray& to, bool replace)
{
    if (replace)
        return errorOf(::rename(from.constData(), to.constData()));
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system without no-replace renames: a hard link claims the name just as well.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

int FileSystem::remove(const QByteArray& path) { return errorOf(::unlink(path.constData())); }

} // namespace quorvel
