// SPDX-License-Identifier: GPL-3.0-or-later
// SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C) end the program as 中止 ends a run: the PDF being
// saved is left complete or not at all, no part of a file stays behind, and the exit code is 128 + the
// signal's number. Each case runs a window in a child process (terminationchild) and signals it.

#include "printkit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using namespace quorvel;

namespace {

// Starts the child on folder in mode ("run" or "idle").
void startChild(QProcess& child, const QString& folder, const QString& mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(TERMINATION_CHILD), { folder, mode });
}

// Whether the child says line within a minute; what it said before is dropped.
bool waitForLine(QProcess& child, const QByteArray& line)
{
    const QDeadlineTimer deadline(60'000);
    while (!deadline.hasExpired()) {
        while (child.canReadLine()) {
            if (child.readLine().trimmed() == line)
                return true;
        }
        if (!child.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return false;
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

} // namespace

class TestTermination : public QObject {
    Q_OBJECT
private slots:
    void aSignalDuringASaveLeavesACompleteFileOrNone_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void aSignalDuringASaveLeavesACompleteFileOrNone()
    {
        QFETCH(int, signal);
        QTemporaryDir folder;
        QProcess child;
        startChild(child, folder.path(), QStringLiteral("run"));
        QVERIFY(waitForLine(child, "first sheet"));
        QThread::msleep(500);

        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), signal), 0);

        QVERIFY(child.waitForFinished(120'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 128 + signal);
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QRegularExpression stopped(
            QStringLiteral("message: 印刷を中止しました。 2000 枚中 (\\d+) 枚を PDF ファイルに保存しました。"));
        const QRegularExpressionMatch said = stopped.match(out);
        QVERIFY2(said.hasMatch(), qPrintable(out));
        const int saved = said.captured(1).toInt();
        QVERIFY2(saved < 2000, "the signal came while the sheets were being saved");
        if (saved == 0) {
            QCOMPARE(filesIn(folder.path()), QStringList());
        } else {
            // Only the finished file: nothing half-written beside it.
            QCOMPARE(filesIn(folder.path()), QStringList { QStringLiteral("sheets.pdf") });
            QFile pdf(folder.filePath(QStringLiteral("sheets.pdf")));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(test::pdfPageCount(pdf.readAll()), saved);
        }
    }

    void aSignalWithNoRunEndsTheProgramAtOnce()
    {
        QTemporaryDir folder;
        QProcess child;
        startChild(child, folder.path(), QStringLiteral("idle"));
        QVERIFY(waitForLine(child, "ready"));

        QCOMPARE(::kill(static_cast<pid_t>(child.processId()), SIGTERM), 0);

        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 128 + SIGTERM);
        QCOMPARE(child.readAllStandardOutput(), QByteArray());
        QCOMPARE(filesIn(folder.path()), QStringList());
    }
};

QTEST_MAIN(TestTermination)
#include "tst_termination.moc"
