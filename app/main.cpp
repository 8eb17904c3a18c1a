// SPDX-License-Identifier: GPL-3.0-or-later
#include "cupsspooler.h"
#include "firstpaint.h"
#include "fonts.h"
#include "form1.h"
#include "form2.h"
#include "panelpictures.h"
#include "pdfdocument.h"
#include "printservice.h"
#include "settings.h"
#include "systemservices.h"
#include "termination.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

constexpr char usage[] = "使い方: quorvel [--help] [--version] [Qt の標準オプション]\n"
                         "分数のかけ算・わり算のプリントを作って印刷します。\n"
                         "Usage: quorvel [--help] [--version] [standard Qt options]\n"
                         "Prints worksheets of fraction multiplication and division.\n";

// Qt's documented standard options, left for QApplication to take; Qt also reads them with two dashes.
constexpr std::string_view qtOptionsWithValue[] = { "-platform", "-platformpluginpath", "-platformtheme", "-plugin",
    "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-session", "-display", "-geometry", "-style", "-stylesheet" };
constexpr std::string_view qtFlags[] = { "-qmljsdebugger", "-reverse", "-widgetcount" };

// Answered before QApplication exists, which needs a display: package checks and terminals have none.
// Returns the exit code, or nothing when the window should start.
std::optional<int> answerCommandLine(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (arg == "--version" || arg == "-v") {
            std::puts("Quorvel " QUORVEL_VERSION);
            return 0;
        }
        if (arg.starts_with("--"))
            arg.remove_prefix(1);
        const std::string_view name = arg.substr(0, arg.find('='));
        const bool takesValue = std::ranges::find(qtOptionsWithValue, name) != std::end(qtOptionsWithValue);
        if (!takesValue && std::ranges::find(qtFlags, name) == std::end(qtFlags)) {
            std::fprintf(stderr, "quorvel: 不明な引数 / unknown argument: %s\n%s", argv[i], usage);
            return 2;
        }
        if (takesValue && name.size() == arg.size())
            ++i;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = answerCommandLine(argc, argv))
        return *exitCode;
    quorvel::ignoreFileSizeSignal();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Matches the window to its menu entry and icon, under Wayland too.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(quorvel::ProgramId));
    quorvel::installFontSubstitutes();

    // The panel's pictures are the largest part of the first paint: drawn on a second thread meanwhile.
    const quorvel::PanelPictureCache panelPictures(app.devicePixelRatio());
    quorvel::CupsSpooler cups;
    quorvel::SpoolingPrintService printService(cups);
    quorvel::SettingsStore settings;
    quorvel::TForm1 form1(quorvel::programTables(), quorvel::systemRunServices(printService), settings, &panelPictures);
    const auto termination = quorvel::quitOnTermination(form1);
    // The sheet glyphs, the printer's paper and the cleared problem table are needed from the first
    // click, not for the window to appear: they are made ready right after its first paint.
    std::unique_ptr<quorvel::TForm2> form2;
    QTranslator qtTranslations;
    quorvel::afterFirstPaint(&form1, [&] {
        form1.FormCreate();
        // The window is Japanese; Qt's own dialogs (the printer setup, the save dialog) should be too.
        if (qtTranslations.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QApplication::installTranslator(&qtTranslations);
        form2 = std::make_unique<quorvel::TForm2>();
        form1.setGlyphContainer(form2.get());
        (void)form1.printerSettings();
    });
    form1.move(form1.screen()->availableGeometry().center() - form1.rect().center());
    form1.show();
    return app.exec();
}
