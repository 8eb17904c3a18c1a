// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <sys/types.h>

namespace quorvel {

// The file-system calls that saving a document makes. Each answers 0 or the errno of its failure, so
// that a test can make one of them fail as a full disk does, on any machine and as any user. The base
// class makes the real calls; paths are in the local 8-bit encoding (QFile::encodeName).
class FileSystem {
public:
    virtual ~FileSystem() = default;
    static FileSystem& real();

    // A file in folder without a name, gone with its descriptor unless linked (O_TMPFILE), with the mode
    // the umask gives. EOPNOTSUPP, EISDIR or EINVAL: this file system cannot make one.
    virtual int openUnnamed(const QByteArray& folder, int& fd);
    // A new file at path, never one that exists (EEXIST), with the mode the umask gives.
    virtual int createNew(const QByteArray& path, int& fd);
    // Writes all size bytes.
    virtual int write(int fd, const char* data, qint64 size);
    // Waits until the file's data is on the disk: a disk that fills only now still counts.
    virtual int sync(int fd);
    virtual int close(int fd);
    virtual int statusOf(const QByteArray& path, struct stat& status);
    virtual int setMode(int fd, mode_t mode);
    virtual int setGroup(int fd, gid_t group);
    // Gives a file from openUnnamed the name path; EEXIST when path exists.
    virtual int linkUnnamed(int fd, const QByteArray& path);
    // Moves from to the name to, replacing a file there, or else answering EEXIST.
    virtual int rename(const QByteArray& from, const QByteArray& to, bool replace);
    virtual int remove(const QByteArray& path);
};

} // namespace quorvel
