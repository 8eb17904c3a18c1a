// SPDX-License-Identifier: GPL-3.0-or-later
#include "filesink.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>

namespace quorvel {

namespace {
    // The path temporary names start with: path itself, or path with its file name cut short where a
    // long one leaves no room after it.
    QByteArray temporaryStem(const QByteArray& path)
    {
        // Any name the teacher may give (up to NAME_MAX bytes) leaves room for ".xxxxxxxx.part" after the stem.
        constexpr qsizetype Suffix = 14;
        const qsizetype nameStart = path.lastIndexOf('/') + 1;
        qsizetype end = path.size();
        if (end - nameStart + Suffix <= NAME_MAX)
            return path;
        end = nameStart + NAME_MAX - Suffix;
        // Never half a character: a UTF-8 continuation byte (10xxxxxx) is cut with the character it ends.
        while (end > nameStart && (static_cast<unsigned char>(path[end]) & 0xC0) == 0x80)
            --end;
        return path.left(end);
    }
}

// Creates the file in the folder of path, so that naming it later stays on one disk.
FileSink::FileSink(FileSystem& files, const QString& path)
    : m_files(files)
    , m_path(QFile::encodeName(path))
{
    int error = m_files.openUnnamed(QFile::encodeName(QFileInfo(path).path()), m_fd);
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL)
        error = withTemporaryName([this](const QByteArray& name) { return m_files.createNew(name, m_fd); });
    if (error != 0) {
        m_fd = -1;
        m_error = error;
        return;
    }
    open(QIODevice::WriteOnly);
}

FileSink::~FileSink() { discard(); }

bool FileSink::place(bool replace, QString& finalPath)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    if (replace)
        keepAccessOf(m_path);
    if (m_error == 0)
        m_error = m_files.sync(m_fd);
    if (m_error != 0)
        return false;

    QByteArray claimed; // a final name the unnamed file already holds
    if (m_named.isEmpty()) {
        // Linked under a temporary name first when replacing, so that the rename below swaps the
        // old file for the new one in one step.
        const auto link = [this](const QByteArray& name) { return m_files.linkUnnamed(m_fd, name); };
        m_error = replace ? withTemporaryName(link) : claimUniqueName(link, claimed);
        if (m_error != 0)
            return false;
    }
    m_error = m_files.close(m_fd);
    m_fd = -1;
    QIODevice::close();
    if (m_error != 0) {
        if (!claimed.isEmpty())
            m_files.remove(claimed);
        return false;
    }

    if (replace)
        m_error = m_files.rename(m_named, m_path, true);
    else if (claimed.isEmpty())
        m_error
            = claimUniqueName([this](const QByteArray& name) { return m_files.rename(m_named, name, false); }, claimed);
    if (m_error != 0)
        return false;
    m_named.clear();
    finalPath = QFile::decodeName(replace ? m_path : claimed);
    return true;
}

void FileSink::discard()
{
    if (m_fd >= 0)
        m_files.close(m_fd);
    m_fd = -1;
    if (!m_named.isEmpty())
        m_files.remove(m_named);
    m_named.clear();
}

qint64 FileSink::writeData(const char* data, qint64 size)
{
    if (m_error != 0 || m_fd < 0)
        return -1;
    m_error = m_files.write(m_fd, data, size);
    return m_error == 0 ? size : -1;
}

// Tries fresh names beside the final one ("sheets.pdf.1f3a9c2e.part") until make takes one, which
// becomes the file's temporary name.
template <typename Make> int FileSink::withTemporaryName(const Make& make)
{
    const QByteArray stem = temporaryStem(m_path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".part";
        const int error = make(name);
        if (error == 0)
            m_named = name;
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// Claims the first free name of "stem.ext", "stem-2.ext" … without ever replacing a file: the kernel
// refuses a name that exists, and the next one is tried.
template <typename Claim> int FileSink::claimUniqueName(const Claim& claim, QByteArray& claimed)
{
    const qsizetype slash = m_path.lastIndexOf('/');
    const qsizetype dot = m_path.lastIndexOf('.');
    const qsizetype split = dot > slash + 1 ? dot : m_path.size();
    const QByteArray stem = m_path.left(split);
    const QByteArray extension = m_path.mid(split);
    for (int n = 1; n < 1000; ++n) {
        const QByteArray name = n == 1 ? stem + extension : stem + '-' + QByteArray::number(n) + extension;
        const int error = claim(name);
        if (error == 0)
            claimed = name;
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// A replaced file keeps its mode, and its group where we may give it (a folder shared by a group);
// a group we are not in is no reason to keep the file from being saved.
void FileSink::keepAccessOf(const QByteArray& path)
{
    struct stat old { };
    if (m_files.statusOf(path, old) != 0)
        return;
    m_files.setGroup(m_fd, old.st_gid);
    m_error = m_files.setMode(m_fd, old.st_mode & 07777);
}

SavedFile saveWhole(FileSystem& files, const QString& path, bool replace, const QByteArray& data)
{
    FileSink sink(files, path);
    SavedFile saved;
    if (sink.created())
        sink.write(data);
    if (!sink.place(replace, saved.path))
        saved.error = sink.error() != 0 ? sink.error() : EIO;
    return saved;
}

} // namespace quorvel
