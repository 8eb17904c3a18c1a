// SPDX-License-Identifier: GPL-3.0-or-later
#include "followupwords.h"

namespace quorvel {

namespace {
    // Puts the follow-up's findings into Japanese sentences. noticeText picks a sentence by the
    // notice's kind and fills in the printer, the number of sheets or their numbers; the two
    // helpers supply the words for why a printer stands still and how sheets were lost. The
    // functions keep no state, so they can be called in any order.
    QString reasonText(StopReason reason)
    {
        switch (reason) {
        case StopReason::MediaJam:
            return QStringLiteral("紙づまり");
        case StopReason::MediaEmpty:
            return QStringLiteral("用紙切れ");
        case StopReason::Offline:
            return QStringLiteral("オフライン");
        case StopReason::Stopped:
            break;
        }
        return QStringLiteral("停止中");
    }

    QString causeText(LossCause cause)
    {
        switch (cause) {
        case LossCause::Canceled:
            return QStringLiteral("印刷サービスで取り消されました");
        case LossCause::Aborted:
            return QStringLiteral("印刷サービスで中断されました");
        case LossCause::Gone:
            break;
        }
        return QStringLiteral("印刷サービスから消えました");
    }
}

QString givenUpText(const QString& printer, const std::vector<int>& waiting)
{
    // Both places are filled in one pass, so a printer name that itself contains "%2" stays as it
    // is.
    return QStringLiteral(
        "プリンタ「%1」の %2 枚目は、印刷されたか確かめられませんでした（動きがないまま時間が過ぎました）。")
        .arg(printer, sheetRanges(waiting));
}

QString noticeText(const FollowNotice& notice)
{
    // How many sheets, not which: sheets {3, 7} give 2, and the Printed sentence begins 「2 枚」.
    // Sentences that name the sheets use sheetRanges instead.
    const qsizetype count = static_cast<qsizetype>(notice.sheets.size());
    switch (notice.kind) {
    case FollowNotice::Kind::Printed:
        return QStringLiteral("%1 枚の印刷が終わりました").arg(count);
    case FollowNotice::Kind::PrinterStopped:
        return QStringLiteral("プリンタ「%1」は%2です。この印刷の %3 枚が待っています。")
            .arg(notice.printer, reasonText(notice.reason))
            .arg(count);
    case FollowNotice::Kind::PrinterResumed:
        return QStringLiteral("プリンタ「%1」が印刷を再開しました。").arg(notice.printer);
    case FollowNotice::Kind::SheetsLost:
        return QStringLiteral("%1 枚目は印刷されませんでした（%2）。")
            .arg(sheetRanges(notice.sheets), causeText(notice.cause));
    case FollowNotice::Kind::ServiceSilent:
        return QStringLiteral("印刷サービスが応答しません。この印刷の %1 枚が印刷されたか確かめられません。")
            .arg(count);
    case FollowNotice::Kind::ServiceBack:
        return QStringLiteral("印刷サービスがまた応答しています。");
    case FollowNotice::Kind::PrinterGone:
        break;
    }
    return QStringLiteral("プリンタ「%1」が見つかりません。%2 枚目は印刷されませんでした。")
        .arg(notice.printer, sheetRanges(notice.sheets));
}

} // namespace quorvel
