// SPDX-License-Identifier: GPL-3.0-or-later
#include "historywindow.h"

#include "followup.h"
#include "keptrunwords.h"
#include "problemtypes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {
    // The order here must match the list rowText returns, since refresh puts text n under header
    // n. The constructor also takes the table's column count from this list.
    const QStringList Headers = { QStringLiteral("日時"), QStringLiteral("種類"), QStringLiteral("枚数"),
        QStringLiteral("印刷先"), QStringLiteral("答え"), QStringLiteral("未印刷"), QStringLiteral("形式") };

    // A printer by its name; a PDF (a path: a queue's name has no '/') by "PDF" and its file's name.
    QString placeText(const QString& place)
    {
        return place.startsWith(QLatin1Char('/')) ? QStringLiteral("PDF（%1）").arg(QFileInfo(place).fileName())
                                                   : place;
    }

    std::vector<int> asInts(const std::vector<std::int32_t>& sheets) { return { sheets.begin(), sheets.end() }; }

    QPushButton* button(const QString& text, const QString& description, QWidget* parent)
    {
        auto* made = new QPushButton(text, parent);
        made->setAccessibleName(text);
        made->setAccessibleDescription(description);
        // In a QDialog push buttons are auto-default, so Enter in the sheet field would click one
        // as well as emit returnPressed, and a single key press could ask for two prints.
        made->setAutoDefault(false);
        return made;
    }
}

// Builds the seven texts from the kept run alone, so it needs no window. The places come from the
// sheets' fates, not straight from run.places, so a place no sheet refers to is not shown.
QStringList HistoryWindow::rowText(const KeptRun& run)
{
    QStringList places;
    for (const SheetFate& fate : run.sheets) {
        // fate.place is an index into run.places. A negative or too large one counts as no place,
        // and a run with no usable place at all shows a dash.
        if (fate.place >= 0 && static_cast<std::size_t>(fate.place) < run.places.size()) {
            const QString place = placeText(QString::fromStdString(run.places[static_cast<std::size_t>(fate.place)]));
            // Compared as displayed, in order of first use: twenty sheets sent to one printer name
            // it once, and two PDFs with the same file name in different folders also show as one.
            if (!places.contains(place))
                places << place;
        }
    }
    const std::vector<std::int32_t> unprinted = run.sheetsNotDone();
    return {
        QDateTime::fromMSecsSinceEpoch(run.startedAt).toString(QStringLiteral("yyyy/MM/dd HH:mm")),
        QString::fromUtf8(japaneseName(run.type).data(), static_cast<qsizetype>(japaneseName(run.type).size())),
        QString::fromStdString(countsWords(run.record.countPerSheet, static_cast<std::int32_t>(run.sheets.size()))),
        places.isEmpty() ? QStringLiteral("－") : places.join(QStringLiteral("、")),
        QString::fromStdString(answersWords(run.record.placement)),
        unprinted.empty() ? QString() : QStringLiteral("※ %1 枚目").arg(sheetRanges(asInts(unprinted))),
        QString::fromStdString(styleWords(run.record.style)),
    };
}

// The window keeps a reference to history, not a copy, so history must outlive it. The controls
// are children of the window and are deleted with it.
HistoryWindow::HistoryWindow(RunHistory& history, Actions actions, QWidget* parent)
    : QDialog(parent)
    , m_history(history)
    , m_actions(std::move(actions))
{
    setWindowTitle(QStringLiteral("印刷の履歴"));
    setAccessibleName(QStringLiteral("印刷の履歴"));
    resize(900, 480);

    Runs = new QTableWidget(0, static_cast<int>(Headers.size()), this);
    Runs->setObjectName(QStringLiteral("Runs"));
    Runs->setHorizontalHeaderLabels(Headers);
    Runs->setAccessibleName(QStringLiteral("印刷した回の一覧（新しい順）"));
    Runs->setSelectionBehavior(QAbstractItemView::SelectRows);
    Runs->setSelectionMode(QAbstractItemView::SingleSelection);
    Runs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Otherwise Tab would step from cell to cell inside the table instead of moving on to the
    // sheet field.
    Runs->setTabKeyNavigation(false);
    Runs->verticalHeader()->hide();
    Runs->horizontalHeader()->setStretchLastSection(true);

    auto* sheetsLabel = new QLabel(QStringLiteral("用紙の番号"), this);
    Sheets = new QLineEdit(this);
    Sheets->setObjectName(QStringLiteral("Sheets"));
    Sheets->setPlaceholderText(QStringLiteral("3, 7-9"));
    Sheets->setAccessibleName(QStringLiteral("用紙の番号"));
    Sheets->setAccessibleDescription(QStringLiteral("選んだ回の用紙の番号を「3, 7-9」のように入れます"));
    sheetsLabel->setBuddy(Sheets);
    ReprintButton = button(QStringLiteral("再印刷"), QStringLiteral("番号の用紙を最初と同じに、もう一度印刷します"), this);
    AnswersButton = button(QStringLiteral("答えだけ"), QStringLiteral("番号の用紙の答えだけを印刷します"), this);
    PdfButton = button(QStringLiteral("PDF で保存"), QStringLiteral("番号の用紙を PDF ファイルに保存します"), this);
    NewRunButton = button(QStringLiteral("同じ設定で新しく"),
        QStringLiteral("同じ種類、問題数、枚数、答えの設定で、新しい問題を印刷します"), this);
    WriteFileButton = button(QStringLiteral("ファイルに書き出す"),
        QStringLiteral("選んだ回を、ほかのパソコンやブラウザの Quorvel で開けるファイルにします"), this);
    OpenFileButton = button(QStringLiteral("ファイルから開く"),
        QStringLiteral("ほかの Quorvel で書き出した回のファイルを開いて、履歴に加えます"), this);
    auto* closeButton = button(QStringLiteral("閉じる"), QStringLiteral("履歴を閉じます"), this);
    Problem = new QLabel(this);
    Problem->setObjectName(QStringLiteral("Problem"));
    Problem->setAccessibleName(QStringLiteral("お知らせ"));

    auto* actionsRow = new QHBoxLayout;
    actionsRow->addWidget(sheetsLabel);
    actionsRow->addWidget(Sheets);
    for (QPushButton* each : { ReprintButton, AnswersButton, PdfButton, NewRunButton, closeButton })
        actionsRow->addWidget(each);
    auto* filesRow = new QHBoxLayout;
    filesRow->addStretch();
    filesRow->addWidget(WriteFileButton);
    filesRow->addWidget(OpenFileButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Runs);
    layout->addLayout(actionsRow);
    layout->addLayout(filesRow);
    layout->addWidget(Problem);
    // The chain runs in the order of use. The close button comes last, after the two file buttons,
    // although it sits in the row above them.
    setTabOrder(Runs, Sheets);
    setTabOrder(Sheets, ReprintButton);
    setTabOrder(ReprintButton, AnswersButton);
    setTabOrder(AnswersButton, PdfButton);
    setTabOrder(PdfButton, NewRunButton);
    setTabOrder(NewRunButton, WriteFileButton);
    setTabOrder(WriteFileButton, OpenFileButton);
    setTabOrder(OpenFileButton, closeButton);

    // Connected before the first refresh below, so that selecting the first row there already runs
    // chose and fills the sheet field.
    connect(Runs, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::chose);
    connect(Sheets, &QLineEdit::returnPressed, this, [this] { act(ReprintChoice::Print, false); });
    connect(ReprintButton, &QPushButton::clicked, this, [this] { act(ReprintChoice::Print, false); });
    connect(AnswersButton, &QPushButton::clicked, this, [this] { act(ReprintChoice::Print, true); });
    connect(PdfButton, &QPushButton::clicked, this, [this] { act(ReprintChoice::SavePdf, false); });
    connect(NewRunButton, &QPushButton::clicked, this, [this] {
        const int row = chosenRow();
        if (row < 0)
            return;
        // Copied, because a reference into the history's list could dangle if starting the new run
        // changed that list.
        const KeptRun run = m_history.runs()[static_cast<std::size_t>(row)].run;
        close();
        m_actions.startLike(run);
    });
    connect(WriteFileButton, &QPushButton::clicked, this, [this] {
        const int row = chosenRow();
        // No problem gives an empty text, which also wipes the message of an earlier request.
        if (row >= 0)
            Problem->setText(m_actions.writeFile(m_history.runs()[static_cast<std::size_t>(row)].id).value_or(QString()));
    });
    connect(OpenFileButton, &QPushButton::clicked, this, &HistoryWindow::openFile);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    // Nothing is selected yet, so this chooses row 0, the newest run, when there is one.
    refresh();
    Runs->setFocus(Qt::OtherFocusReason);
}

// Keeps the selection by row number, not by run id. A caller that wants a particular run chosen
// has to select it afterwards, as openFile does.
void HistoryWindow::refresh()
{
    // Read before the table is refilled. No selection, -1, becomes row 0.
    const int chosen = std::max(chosenRow(), 0);
    const std::vector<StoredRun>& runs = m_history.runs();
    Runs->setRowCount(static_cast<int>(runs.size()));
    for (std::size_t row = 0; row < runs.size(); ++row) {
        const QStringList texts = rowText(runs[row].run);
        for (int column = 0; column < texts.size(); ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // refreshes do not pile up items.
            Runs->setItem(static_cast<int>(row), column, item);
        }
    }
    Runs->resizeColumnsToContents();
    const bool any = !runs.empty();
    // The button that opens a file is left out on purpose: with an empty history it is still the
    // way to bring in a run.
    for (QWidget* each : { static_cast<QWidget*>(Sheets), static_cast<QWidget*>(ReprintButton),
             static_cast<QWidget*>(AnswersButton), static_cast<QWidget*>(PdfButton),
             static_cast<QWidget*>(NewRunButton), static_cast<QWidget*>(WriteFileButton) })
        each->setEnabled(any);
    // The list may have become shorter: with row 4 chosen and 3 runs left, min(4, 2) selects row
    // 2, the last.
    if (any)
        Runs->selectRow(std::min(chosen, Runs->rowCount() - 1));
    else
        Problem->setText(QString::fromStdString(noRunsWords()));
}

int HistoryWindow::chosenRow() const
{
    // Whole rows and single selection mean there is at most one range, so its top row is the
    // chosen one.
    const QList<QTableWidgetSelectionRange> ranges = Runs->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// The sheets not known printed are the likeliest wanted again; else the whole run.
void HistoryWindow::chose()
{
    const int row = chosenRow();
    // The signal also comes when the selection is cleared; the field and the message then stay as
    // they are.
    if (row < 0)
        return;
    const KeptRun& run = m_history.runs()[static_cast<std::size_t>(row)].run;
    std::vector<std::int32_t> sheets = run.sheetsNotDone();
    if (sheets.empty()) {
        sheets.resize(run.sheets.size());
        // Sheet numbers start at 1, indexes at 0: a run of 4 sheets, all done, gives 1, 2, 3, 4.
        for (std::size_t i = 0; i < sheets.size(); ++i)
            sheets[i] = static_cast<std::int32_t>(i) + 1;
    }
    Sheets->setText(sheetRanges(asInts(sheets)));
    Problem->clear();
}

void HistoryWindow::openFile()
{
    std::optional<QString> problem;
    const std::optional<QString> id = m_actions.openFile(problem);
    // After a cancel there is neither an id nor a problem, so the message is just emptied.
    if (!id) {
        Problem->setText(problem.value_or(QString()));
        return;
    }
    // Must come before selectRun, which uses a position in the history as a table row: the added
    // run has its row only once the table is refilled.
    refresh();
    selectRun(*id);
}

// Relies on table rows and history entries being in the same order. An unknown id leaves the
// selection alone.
void HistoryWindow::selectRun(const QString& id)
{
    const std::vector<StoredRun>& runs = m_history.runs();
    for (std::size_t row = 0; row < runs.size(); ++row) {
        if (runs[row].id == id) {
            Runs->selectRow(static_cast<int>(row));
            // chose clears the message only when the selection changes. If the run's row was
            // already selected, selectRow signals nothing, so it is cleared here too.
            Problem->clear();
        }
    }
}

// Shared by Enter and the three print and save buttons. When reprint reports a problem, the table
// and the typed numbers stay, so the teacher can correct them.
void HistoryWindow::act(ReprintChoice choice, bool answersOnly)
{
    const int row = chosenRow();
    if (row < 0)
        return;
    // The id is copied, so it stays valid even if reprint changes the history's list.
    const QString id = m_history.runs()[static_cast<std::size_t>(row)].id;
    const std::optional<QString> problem = m_actions.reprint(id, Sheets->text(), choice, answersOnly);
    Problem->setText(problem.value_or(QString()));
    if (!problem) {
        // refresh may run chose, which replaces the field's text with the sheets not done. The
        // typed list, say "3, 7-9", is saved first and put back, ready for another request.
        const QString sheets = Sheets->text();
        refresh();
        Sheets->setText(sheets);
    }
}

} // namespace quorvel
