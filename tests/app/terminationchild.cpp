// SPDX-License-Identifier: GPL-3.0-or-later
// The window of a test, with the signal watch the program installs, as a child process of
// tst_termination. With "run", one click saves 2000 sheets as one PDF in the folder given; the child
// says "first sheet" once the first is done. With "idle", it says "ready" and waits. After its event loop
// it prints the run's messages, one line each ("message: ..."), and exits with the loop's code.

#include "progresswindow.h"
#include "termination.h"
#include "windowkit.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace quorvel;

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The program's progress window, which says when the first sheet is done.
class AnnouncingProgress final : public RunProgress {
public:
    explicit AnnouncingProgress(QWidget* window)
        : m_shown(window, Destination::File)
    {
    }
    void sheetDone(std::int32_t sheet, std::int32_t sheetCount) override
    {
        m_shown.sheetDone(sheet, sheetCount);
        if (sheet == 1)
            say(QStringLiteral("first sheet"));
    }
    bool cancelRequested() override { return m_shown.cancelRequested(); }

private:
    ProgressWindow m_shown;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: terminationchild FOLDER run|idle\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool run = std::strcmp(argv[2], "run") == 0;

    test::WindowHarness h;
    h.attachGlyphs();
    test::RecordingSpooler spooler;
    h.printThrough(spooler, folder);
    h.savePathAsker = [&](const QString&) { return QDir(folder).filePath(QStringLiteral("sheets.pdf")); };
    h.progress = [&] { return std::make_unique<AnnouncingProgress>(&h.form); };
    h.form.SaveAsPdfBox->setChecked(true);
    h.form.CheckBox1->setChecked(false); // pages are sheets, no answer key
    h.form.SpinEdit1->setValue(2000);
    const auto termination = quitOnTermination(h.form);
    h.form.show();
    QTimer::singleShot(0, [&] {
        if (run)
            h.form.BitBtns[4]->click();
        else
            say(QStringLiteral("ready"));
    });

    const int code = QApplication::exec();
    for (QString message : h.messages)
        say(QStringLiteral("message: ") + message.replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return code;
}
