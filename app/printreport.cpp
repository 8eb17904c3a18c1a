// SPDX-License-Identifier: GPL-3.0-or-later
#include "printreport.h"

#include "runwords.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel {

// Puts the outcome of a print run into the Japanese words the teacher reads. printRunMessage sorts
// out the case and passes it to printerMessage or documentMessage, which build their text from the
// result's counts, statuses and saved file. printRunLine speaks only for a file run that went as
// asked, where printRunMessage returns nothing, so the two do not both report one run.
// filesMessage stands apart and has text for every run.
QString failureText(FailureReason reason)
{
    switch (reason) {
    case FailureReason::PrinterRefused:
        return QStringLiteral("プリンタが印刷を受け付けませんでした");
    case FailureReason::PrinterMissing:
        return QStringLiteral("プリンタが見つかりません");
    case FailureReason::DiskFull:
        return QStringLiteral("ディスクの空きがありません");
    case FailureReason::FileTooLarge:
        return QStringLiteral("ファイルの大きさの上限を超えました");
    case FailureReason::NoPermission:
        return QStringLiteral("書き込みの権限がありません");
    case FailureReason::Cancelled:
        return QStringLiteral("印刷を中止しました");
    // Both take the general wording after the switch, so even None yields a text and not an empty
    // string.
    case FailureReason::WriteFailed:
    case FailureReason::None:
        break;
    }
    return QStringLiteral("書き込みに失敗しました");
}

namespace {
    QString str(const std::string& s) { return QString::fromStdString(s); }

    // What reached the printer or the file, as the web page says it too.
    QString delivered(const PrintRunResult& r)
    {
        return str(deliveredWords(r.sheetsHandedOver, r.sheetsRequested, r.keyPagesHandedOver, r.keyPagesRequested));
    }

    // What went into the fallback instead: "残りの 18 枚と答え 3 枚", or "残りの答え 2 枚" from inside the key.
    QString savedInstead(const PrintRunResult& r)
    {
        // The key is tested first, so with both counts at 0 the text speaks of 0 sheets.
        if (r.keyPagesToFallback == 0)
            return QStringLiteral("残りの %1 枚").arg(r.sheetsToFallback);
        if (r.sheetsToFallback == 0)
            return QStringLiteral("残りの答え %1 枚").arg(r.keyPagesToFallback);
        return QStringLiteral("残りの %1 枚と答え %2 枚").arg(r.sheetsToFallback).arg(r.keyPagesToFallback);
    }

    // Sheets saved where no other folder could take them: the system may empty that folder.
    QString temporaryFolderNote(const std::string& savedFile)
    {
        // Compares the file's own folder with the temporary folder as text: a file in a subfolder
        // of it gets no note. The note brings its own line break, because callers append it
        // directly to the path.
        if (savedFile.empty() || QFileInfo(str(savedFile)).absolutePath() != QDir::tempPath())
            return {};
        return QStringLiteral("\n一時フォルダは空にされることがあります。ファイルを別の場所に移してください。");
    }

    QString printerMessage(const PrintRunResult& r)
    {
        QStringList lines;
        // The failure, the stop and the fallback are tested separately, so one message can report
        // all three. A reason other than PrinterMissing is told as a refusal by the printer.
        if (!r.status.ok) {
            lines << (r.status.reason == FailureReason::PrinterMissing
                    ? QStringLiteral("プリンタ「%1」が見つかりませんでした。").arg(str(r.status.device))
                    : QStringLiteral("プリンタ「%1」が印刷を受け付けませんでした。").arg(str(r.status.device)));
        }
        if (r.cancelled)
            lines << str(printStoppedWords());
        // Handed over, not printed: the follow-up tells when the printer has them on paper.
        lines << delivered(r) + QStringLiteral("をプリンタに送りました。");
        if (r.usedFallback) {
            // Having turned to the fallback does not mean that a file exists: without an ok status
            // and a file name, the message gives the fallback's own reason and device instead.
            if (r.fallbackStatus.ok && !r.savedFile.empty()) {
                lines << savedInstead(r) + QStringLiteral("は PDF ファイルに保存しました。");
                lines << str(r.savedFile) + temporaryFolderNote(r.savedFile);
            } else {
                lines << QStringLiteral("残りの用紙は PDF ファイルにも保存できませんでした（%1）。")
                             .arg(failureText(r.fallbackStatus.reason));
                lines << str(r.fallbackStatus.device);
            }
        }
        return lines.join(QLatin1Char('\n'));
    }

    QString documentMessage(const PrintRunResult& r, Destination destination)
    {
        const bool noPrinter = destination == Destination::NoPrinterPdf;
        // A failure is told before the stop is looked at, so a run that was both stopped and
        // failed reports only the failure.
        if (!r.status.ok) {
            const QString intro = noPrinter
                ? QStringLiteral("プリンタが見つからないため PDF ファイルに保存しようとしましたが、")
                : QString();
            return intro + QStringLiteral("ファイルに保存できませんでした（%1）。\n").arg(failureText(r.status.reason))
                + str(r.status.device);
        }
        // A file of the teacher's own choosing stays where they chose it, unremarked.
        const QString note = noPrinter ? temporaryFolderNote(r.savedFile) : QString();
        // Only a stopped run gives its counts, since its file holds less than was asked for.
        if (r.cancelled) {
            return str(printStoppedWords()) + QLatin1Char('\n') + delivered(r)
                + QStringLiteral("を PDF ファイルに保存しました。\n") + str(r.savedFile) + note;
        }
        return QStringLiteral("プリンタが見つからないため、PDF ファイルに保存しました。\n") + str(r.savedFile) + note;
    }
}

QString filesMessage(const PrintRunResult& r, std::int32_t filesSaved, const QString& folder)
{
    QStringList lines;
    // The failure takes two lines, reason and device. The count and the folder follow in every
    // case, so a run that broke off still tells how many files the caller counted as saved.
    if (!r.status.ok) {
        lines << QStringLiteral("ファイルに保存できませんでした（%1）。").arg(failureText(r.status.reason))
              << str(r.status.device);
    }
    if (r.cancelled)
        lines << str(printStoppedWords());
    lines << QStringLiteral("%1 個の PDF ファイルを保存しました。").arg(filesSaved) << folder;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> printRunMessage(const PrintRunResult& result, Destination destination)
{
    // Stopped before its first page: no sheet, and no file either.
    const bool nothingMade
        = result.sheetsHandedOver + result.keyPagesHandedOver + result.sheetsToFallback + result.keyPagesToFallback == 0;
    // Both statuses must be ok as well: a run that was stopped but also failed before its first
    // page goes on to the messages below, which name the reason.
    if (result.cancelled && nothingMade && result.status.ok && result.fallbackStatus.ok) {
        return str(stoppedBeforeAnyPageWords(destination != Destination::Printer));
    }
    // Using the fallback alone makes a run not as asked, even when its status is ok.
    const bool asAsked = result.status.ok && !result.cancelled && !result.usedFallback;
    if (destination == Destination::Printer)
        return asAsked ? std::nullopt : std::optional<QString>(printerMessage(result));
    // A PDF made for want of a printer is reported even after a smooth run, unless no sheet was
    // handed over. A file the teacher asked for is left to printRunLine.
    if (asAsked && (destination == Destination::File || result.sheetsHandedOver == 0))
        return std::nullopt;
    return documentMessage(result, destination);
}

std::optional<QString> printRunLine(const PrintRunResult& result, Destination destination)
{
    const bool asAsked = result.status.ok && !result.cancelled && !result.usedFallback;
    // Without a sheet or a file name there is nothing to point the teacher to, so the line stays
    // away.
    if (destination != Destination::File || !asAsked || result.sheetsHandedOver == 0 || result.savedFile.empty())
        return std::nullopt;
    // With 3 sheets and 2 key pages this becomes "3 枚と答え 2 枚"; without key pages it stays "3 枚".
    QString what = QStringLiteral("%1 枚").arg(result.sheetsHandedOver);
    if (result.keyPagesHandedOver > 0)
        what += QStringLiteral("と答え %1 枚").arg(result.keyPagesHandedOver);
    return what + QStringLiteral("を PDF に保存しました。") + str(result.savedFile);
}

} // namespace quorvel
