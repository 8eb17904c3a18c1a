// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem.h"

#include <QIODevice>
#include <QString>

namespace quorvel {

// A file written whole or not at all: into a file without a name in the folder of its final path, which
// the kernel drops if the program dies, even killed; where the file system cannot make one, into
// "name.ext.XXXXXXXX.part" beside it instead. Every write is checked and the first error kept; only
// place() gives the file its final name, after flushing it to the disk. Anything else leaves nothing.
class FileSink final : public QIODevice {
public:
    FileSink(FileSystem& files, const QString& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool isSequential() const override { return true; }
    // The errno of the first failure, 0 while there is none.
    int error() const { return m_error; }
    bool created() const { return m_fd >= 0; }

    // Flushes the finished file to the disk and names it: exactly the path given, replacing a file there
    // (whose mode and group it keeps), or else the first free name of "stem.ext", "stem-2.ext" …, never
    // replacing one. finalPath gets the name. On failure nothing of the file is left.
    bool place(bool replace, QString& finalPath);
    // Drops what was written.
    void discard();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    template <typename Make> int withTemporaryName(const Make& make);
    template <typename Claim> int claimUniqueName(const Claim& claim, QByteArray& claimed);
    void keepAccessOf(const QByteArray& path);

    FileSystem& m_files;
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    QByteArray m_named; // the file's temporary name, while it has one
};

// data saved at path through a FileSink; the path it got, or the errno of the failure.
struct SavedFile {
    QString path;
    int error = 0;
};
SavedFile saveWhole(FileSystem& files, const QString& path, bool replace, const QByteArray& data);

} // namespace quorvel
