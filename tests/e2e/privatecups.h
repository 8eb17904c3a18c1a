// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A print service of the test's own: cupsd on 127.0.0.1 and a free port, with a small job history and
// one cups-pdf queue, so that a test may stop, fill, overflow and restart it without touching the shared
// one. While it lives the process (and every program it starts) asks it, through CUPS_SERVER.

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace quorvel::test {

class PrivateCups {
public:
    // maxJobs: the jobs the service keeps, ended ones included; past it, it forgets the oldest ended.
    explicit PrivateCups(int maxJobs)
        : m_oldServer(qgetenv("CUPS_SERVER"))
    {
        m_server = QStringLiteral("127.0.0.1:%1").arg(freePort());
        for (const char* sub : { "spool", "cache", "state", "log", "tmp" })
            QDir(m_dir.path()).mkpath(sub);
        // Filters run as lp: they must reach the spool and write their temporary files.
        QFile::setPermissions(m_dir.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                | QFile::ReadGroup | QFile::ExeGroup);
        QProcess::execute("chmod", { "1777", m_dir.filePath("tmp") });
        write("cupsd.conf",
            QStringLiteral("LogLevel warn\nListen %1\nMaxJobs %2\nPreserveJobFiles No\nBrowsing No\n"
                           "WebInterface No\nDefaultAuthType None\nDirtyCleanInterval 0\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
                           "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
                           "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(m_server)
                .arg(maxJobs));
        const QString root = m_dir.path();
        write("cups-files.conf",
            QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                           "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                           "PageLog %1/log/page_log\nPrintcap %1/printcap\n")
                .arg(root));
        qputenv("CUPS_SERVER", m_server.toUtf8());
        cupsSetServer(nullptr);
        m_ok = start()
            && QProcess::execute(
                   "lpadmin", { "-p", queue(), "-E", "-v", "cups-pdf:/", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd" })
                == 0;
    }
    ~PrivateCups()
    {
        stop();
        if (m_oldServer.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", m_oldServer);
        cupsSetServer(nullptr);
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool ok() const { return m_ok; }
    QString queue() const { return QStringLiteral("Private"); }

    // Stops the service as a machine going down would (it writes down what it holds), throws away the
    // jobs it held if told to, and starts it again.
    bool restart(bool loseJobs)
    {
        stop();
        if (loseJobs) {
            QDir spool(m_dir.filePath("spool"));
            for (const QString& file : spool.entryList({ "c*", "d*" }, QDir::Files))
                spool.remove(file);
        }
        return start();
    }

    // Starts the service (again), and waits until it answers.
    bool start()
    {
        m_cupsd.start("cupsd", { "-f", "-c", m_dir.filePath("cupsd.conf"), "-s", m_dir.filePath("cups-files.conf") });
        if (!m_cupsd.waitForStarted(5000))
            return false;
        for (int tries = 0; tries < 100; ++tries) {
            QProcess lpstat;
            lpstat.start("lpstat", { "-r" });
            lpstat.waitForFinished(5000);
            if (lpstat.readAllStandardOutput().contains("is running"))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Stops it as a machine going down would: it writes down what it holds.
    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }

private:
    // A port nothing listens on now, as the system hands out.
    static int freePort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }
    void write(const char* name, const QString& text)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toUtf8());
    }
    const QByteArray m_oldServer;
    QTemporaryDir m_dir;
    QString m_server;
    QProcess m_cupsd;
    bool m_ok = false;
};

} // namespace quorvel::test
