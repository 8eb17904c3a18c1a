// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include "accessibility.h"
#include "answertools.h"
#include "colours.h"
#include "fieldrules.h"
#include "fonts.h"
#include "historywindow.h"
#include "keepsettings.h"
#include "look.h"
#include "panellayout.h"
#include "quietline.h"
#include "shuffle.h"
#include "typepanel.h"
#include "windowcontrols.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPainter>

#include <variant>

namespace quorvel {

namespace {
    // Builds the main window's controls and turns clicks into calls on the run, the problem tables
    // or the history window. The constructor makes the busy dot and the run first, then the
    // controls, restores their kept values and links the Tab order last. A count button puts its
    // count into SpinEdit2 and calls generate; the run reads the controls through m_controls, so a
    // value has to be in its control before the run starts. The run's own lines come back through
    // say.
    struct LabelRow {
        QLabel* TForm1::*member;
        const char* name;
        QRect geometry;
        const char* text;
        int pixelSize;
        bool bold;
        QColor colour;
    };

    // One spin field for the loops below. The loop for the visible fields follows caption without
    // a check, so each of its rows needs one; the loop for the hidden fields reads neither caption
    // nor geometry.
    struct SpinRow {
        SpinField* TForm1::*member;
        const char* name;
        QRect geometry; // hidden fields have none
        FieldBounds bounds;
        int value;
        QLabel* TForm1::*caption = nullptr; // the label that names it
    };

    // One hidden button. Its index in HiddenButtons comes from the row's place in the table, not
    // from its name.
    struct HiddenButtonRow {
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    };

    // 「答えは別紙」: under 「答えつき」 the printer setup leaves no room, so it stands in the free space
    // of the right-hand column with the other choice of where a run goes, 「PDF で保存」.
    constexpr QRect AnswerKeyBoxPlace(766, 504, 150, 22);

    // The area the sample-set tool writes its running count into.
    constexpr QRect SampleCountArea(10, 20, 80, 24);
}

// m_controls is made while the window's control pointers are still null; the builders below fill
// them before the constructor ends and a click can arrive.
TForm1::TForm1(ProblemTables& tables, RunServices services, SettingsStore& settings, const PanelPictureCache* pictures,
    QWidget* parent)
    : QWidget(parent)
    , m_tables(tables)
    , m_controls(std::make_unique<WindowControls>(*this))
{
    setObjectName(QStringLiteral("Form1"));
    describeAsFrame(this);
    setWindowTitle(QStringLiteral("Quorvel ") + versionLabel());
    setWindowIcon(QIcon(QStringLiteral(":/glyphs/app-icon.svg")));
    resize(932, 623);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Navy);
    palette.setColor(QPalette::WindowText, White);
    setPalette(palette);
    // A top-level window is filled with its Window colour anyway; given a parent, the widget needs
    // this to show its navy ground.
    setAutoFillBackground(true);
    setFont(uiFont(12));

    m_busyDot = new BusyDot(this);
    m_busyDot->setAccessibleName(QStringLiteral("作業中の印"));
    m_busyDot->setAccessibleDescription(QStringLiteral("黄色は問題を作っているところ、水色は印刷しているところです"));
    // Made after the busy dot and m_controls, which it is given by reference, and before the
    // option controls, whose click handlers call it.
    m_run = std::make_unique<WorksheetRun>(this, m_tables, m_random, *m_controls, *m_busyDot, std::move(services),
        settings, [this](const QString& line) { say(line); });

    buildOptionControls();
    buildSheetChoices();
    // Has to follow both builders, since the pointers handed over are null until then. CheckBox1
    // is already connected to CheckBox3 by now, so a tick restored here also enables the choice of
    // a separate sheet.
    restoreAndKeep(settings,
        { .sheetCount = SpinEdit1,
            .denominatorLimit = SpinEdit4,
            .wholeLimit = SpinEdit5,
            .withAnswers = CheckBox1,
            .answersOnSeparateSheet = CheckBox3,
            .saveAsPdf = SaveAsPdfBox,
            .filesPerSheet = FilesPerSheetBox,
            .schoolForm = SchoolFormBox,
            .grade = GradeField,
            .classNumber = ClassField,
            .largePrint = LargePrintBox });
    // say writes to QuietLine, so this cannot come before buildOptionControls.
    if (settings.isFileIgnored())
        say(QStringLiteral(
            "設定ファイル %1 は普通のファイルではないため、初めの設定で始めました。設定は保存されません。")
                .arg(settings.fileName()));
    buildHiddenControls();
    // startType leaves the count per sheet at whatever SpinEdit2 last held; startTypeWithCount
    // changes it first, because generate starts the run straight away.
    BitBtns = buildTypePanel(this,
        { .startType = [this](ProblemType type) { generate(type); },
            .startTypeWithCount =
                [this](ProblemType type, std::int32_t count) {
                    setCountPerSheet(count);
                    generate(type);
                } },
        pictures);
    // The assignment above replaces the whole array, so the printer setup button goes into its
    // slot only now; set earlier, it would be lost.
    BitBtns[25] = BitBtn25;
    setKeyboardOrder();
}

// Members go in reverse order of declaration: the run before the m_controls it was given. The
// child widgets, the busy dot among them, go after that, with the QWidget base.
TForm1::~TForm1() = default;

// QUORVEL_VERSION has to be defined as a quoted string literal, as QStringLiteral takes nothing
// else.
QString TForm1::versionLabel() { return QStringLiteral("Ver.") + QStringLiteral(QUORVEL_VERSION); }

void TForm1::buildOptionControls()
{
    const LabelRow labels[] = {
        { &TForm1::Label3, "Label3", { 737, 41, 101, 19 }, "作 成 枚 数", 19, true, White },
        { &TForm1::Label1, "Label1", { 737, 73, 118, 19 }, "答え最大分母", 19, true, White },
        { &TForm1::Label2, "Label2", { 736, 105, 118, 19 }, "答え最大整数", 19, true, White },
        { &TForm1::Label4, "Label4", { 599, 610, 324, 12 }, nullptr, 12, false, QColor(255, 255, 0) },
        { &TForm1::QuietLine, "QuietLine", { 15, 610, 578, 12 }, "", 12, false, White },
    };
    for (const LabelRow& entry : labels) {
        auto* label = entry.member == &TForm1::QuietLine ? new QuietLineLabel(this) : new QLabel(this);
        // A null text, which only Label4 has, stands for the program's name and version.
        label->setText(entry.text ? QString::fromUtf8(entry.text) : QStringLiteral("Quorvel ") + versionLabel());
        label->setObjectName(QString::fromLatin1(entry.name));
        label->setGeometry(entry.geometry);
        label->setFont(uiFont(entry.pixelSize, entry.bold));
        setTextColour(label, QPalette::WindowText, entry.colour);
        this->*entry.member = label;
    }
    QuietLine->setAccessibleDescription(QStringLiteral("お知らせ"));
    describeAsStatusLine(QuietLine);
    // Hidden until say has words for it.
    QuietLine->hide();

    const SpinRow spins[] = {
        // Held to what a run prints, as the limits are held to theirs: no count kept or saved prints nothing.
        { &TForm1::SpinEdit1, "SpinEdit1", { 859, 40, 57, 26 }, SheetCountField, DefaultSheetCount, &TForm1::Label3 },
        { &TForm1::SpinEdit4, "SpinEdit4", { 860, 73, 56, 26 }, LimitField, DefaultDenominatorLimit, &TForm1::Label1 },
        { &TForm1::SpinEdit5, "SpinEdit5", { 860, 105, 57, 26 }, LimitField, DefaultWholeLimit, &TForm1::Label2 },
    };
    for (const SpinRow& entry : spins) {
        auto* spin = new SpinField(entry.bounds, entry.value, this);
        spin->setObjectName(QString::fromLatin1(entry.name));
        spin->setGeometry(entry.geometry);
        spin->setFont(uiFont(16, true));
        setTextColour(spin, QPalette::Text, Navy);
        // Reads the label through its member pointer, so the labels' loop has to run before this
        // one; nameAfterCaption uses the caption without a null check.
        nameAfterCaption(spin, this->*entry.caption);
        this->*entry.member = spin;
    }

    // In the free space of the right-hand column, below the three-fraction buttons.
    SaveAsPdfBox = new QCheckBox(QStringLiteral("PDF で保存"), this);
    SaveAsPdfBox->setObjectName(QStringLiteral("SaveAsPdfBox"));
    SaveAsPdfBox->setGeometry(766, 472, 150, 22);
    SaveAsPdfBox->setFont(uiFont(19, true));
    SaveAsPdfBox->setToolTip(QStringLiteral("印刷せずに、作成した用紙を 1 つの PDF ファイルに保存します"));
    setTextColour(SaveAsPdfBox, QPalette::WindowText, White);
    styleCheckBox(SaveAsPdfBox);

    CheckBox1 = new QCheckBox(QStringLiteral("答えつき"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(737, 134, 97, 17);
    CheckBox1->setFont(uiFont(19, true));
    setTextColour(CheckBox1, QPalette::WindowText, White);
    styleCheckBox(CheckBox1);

    // Where the answers go is a choice within 「答えつき」: greyed out without it, keeping its tick, so
    // that answers ticked off and on again go where the teacher last put them.
    CheckBox3 = new QCheckBox(QStringLiteral("答えは別紙"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setGeometry(AnswerKeyBoxPlace);
    CheckBox3->setFont(uiFont(19, true));
    CheckBox3->setToolTip(QStringLiteral(
        "答えを用紙の下ではなく、すべての用紙のあとに別の紙で印刷します（「答えつき」のときに選べます）"));
    setTextColour(CheckBox3, QPalette::WindowText, White);
    // Has to follow setTextColour, which sets the colour for every state of the widget: the other
    // way round, white would overwrite the grey and the disabled box would look enabled.
    QPalette greyed = CheckBox3->palette();
    greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 200));
    CheckBox3->setPalette(greyed);
    styleCheckBox(CheckBox3);
    // toggled is sent only when the tick changes, so the state that matches an unticked CheckBox1
    // is set by hand.
    CheckBox3->setEnabled(false);
    connect(CheckBox1, &QCheckBox::toggled, CheckBox3, &QWidget::setEnabled);

    // 「再印刷」: sheets of the last run again, after a jam or for a pupil who was away.
    ReprintSheets = new QLineEdit(this);
    ReprintSheets->setObjectName(QStringLiteral("ReprintSheets"));
    ReprintSheets->setGeometry(766, 538, 70, 30);
    ReprintSheets->setFont(uiFont(16, true));
    ReprintSheets->setPlaceholderText(QStringLiteral("3, 7-9"));
    ReprintSheets->setAccessibleName(QStringLiteral("再印刷する用紙の番号"));
    ReprintSheets->setAccessibleDescription(QStringLiteral("前回の印刷の用紙の番号を「3, 7-9」のように入れます"));
    setTextColour(ReprintSheets, QPalette::Text, Navy);
    styleTextField(ReprintSheets);
    ReprintButton = new QPushButton(QStringLiteral("再印刷"), this);
    ReprintButton->setObjectName(QStringLiteral("ReprintButton"));
    ReprintButton->setGeometry(840, 536, 76, 34);
    ReprintButton->setFont(uiFont(17, true));
    ReprintButton->setAccessibleDescription(
        QStringLiteral("前回の印刷から、番号を入れた用紙を同じ問題でもう一度印刷します"));
    setTextColour(ReprintButton, QPalette::ButtonText, Navy);
    styleCommandButton(ReprintButton);
    // Shared by the button and by Enter in the number field. The old line is cleared first, so
    // when reprintLastRun returns no problem, nothing from an earlier try is left standing.
    const auto reprint = [this] {
        say(QString());
        if (const std::optional<QString> problem = m_run->reprintLastRun(ReprintSheets->text()))
            say(*problem);
    };
    connect(ReprintButton, &QPushButton::clicked, this, reprint);
    connect(ReprintSheets, &QLineEdit::returnPressed, this, reprint);
    // 「履歴」: every kept run, days later too.
    HistoryButton = new QPushButton(QStringLiteral("履歴"), this);
    HistoryButton->setObjectName(QStringLiteral("HistoryButton"));
    HistoryButton->setGeometry(840, 574, 76, 30);
    HistoryButton->setFont(uiFont(17, true));
    HistoryButton->setAccessibleDescription(
        QStringLiteral("これまでの印刷の一覧を開き、どの回の用紙も同じ問題でもう一度印刷できます"));
    setTextColour(HistoryButton, QPalette::ButtonText, Navy);
    styleCommandButton(HistoryButton);
    connect(HistoryButton, &QPushButton::clicked, this, &TForm1::showHistory);

    BitBtn25 = new QPushButton(QStringLiteral("プリンタ設定"), this);
    BitBtn25->setObjectName(QStringLiteral("BitBtn25"));
    BitBtn25->setGeometry(765, 162, 150, 57);
    BitBtn25->setFont(uiFont(21, true));
    BitBtn25->setAccessibleDescription(QStringLiteral("印刷するプリンタ、用紙、向き、部数を選びます"));
    setTextColour(BitBtn25, QPalette::ButtonText, Navy);
    styleCommandButton(BitBtn25);
    connect(BitBtn25, &QPushButton::clicked, this, &TForm1::BitBtn25Click);
}

// The holder has no parent, so m_hiddenControls owns it, and deleting it deletes the fields and
// buttons on it. Their clicks still reach this window's handlers through the connections made
// here.
void TForm1::buildHiddenControls()
{
    // Hidden children of the window would still be in its accessibility tree, where a screen reader's
    // press runs them (Button1 prints at once): they go on a widget of their own that is never shown.
    m_hiddenControls = std::make_unique<QWidget>();
    m_hiddenControls->setObjectName(QStringLiteral("HiddenControls"));
    const SpinRow spins[] = {
        { &TForm1::SpinEdit2, "SpinEdit2", {}, { 0, 0 }, DefaultCountPerSheet },
        { &TForm1::SpinEdit3, "SpinEdit3", {}, { 1, 2 }, 1 },
    };
    for (const SpinRow& entry : spins) {
        auto* spin = new SpinField(entry.bounds, entry.value, m_hiddenControls.get());
        spin->setObjectName(QString::fromLatin1(entry.name));
        spin->setFocusPolicy(Qt::NoFocus);
        spin->hide();
        this->*entry.member = spin;
    }

    // In order: HiddenButtons[1..7].
    const HiddenButtonRow buttons[] = {
        { "Button1", "Button1print", &TForm1::Button1Click },
        { "Button2", "Button2数画像", &TForm1::Button2Click },
        { "Button3", "Button3答え計算", &TForm1::Button3Click },
        { "Button4", "Button4配列クリア", &TForm1::Button4Click },
        { "Button5", "test", &TForm1::Button5Click },
        { "Button6", "Button6monai=sozai", &TForm1::Button6Click },
        { "Button7", "Button7", &TForm1::Button7Click },
    };
    // Starts at 1, so slot 0 stays null and the index matches the button's number: the third row,
    // Button3, lands in HiddenButtons[3].
    std::size_t number = 1;
    for (const HiddenButtonRow& entry : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), m_hiddenControls.get());
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, entry.handler);
        HiddenButtons[number++] = button;
    }
}

// First lists stops, each a single control or a whole problem type, then replaces each type by its
// buttons. It reads the control pointers as they are at the call, so it gives a usable list only
// once the window is fully built.
std::vector<QWidget*> TForm1::keyboardOrder() const
{
    // Tab reads the window as the eye does: down each panel, then down the right-hand column. A type's
    // row stands for its count buttons, left to right; a control added to the window joins by one line.
    using Stop = std::variant<QWidget*, ProblemType>;
    std::vector<Stop> stops;
    // Image15 and Image16 are skipped here because rightColumn lists them; taken in both places,
    // their buttons would appear in the order twice.
    for (const PanelTypeRow& row : panelTypeRows())
        if (row.type != ProblemType::Image15 && row.type != ProblemType::Image16)
            stops.emplace_back(row.type);
    const Stop rightColumn[] = {
        SpinEdit1,
        SpinEdit4,
        SpinEdit5,
        CheckBox1,
        BitBtn25,
        ProblemType::Image15,
        ProblemType::Image16,
        SaveAsPdfBox,
        CheckBox3,
        ReprintSheets,
        ReprintButton,
        HistoryButton,
        // The choices of how sheets look and are saved, along the bottom.
        SchoolFormBox,
        GradeField,
        ClassField,
        LargePrintBox,
        FilesPerSheetBox,
    };
    stops.insert(stops.end(), std::begin(rightColumn), std::end(rightColumn));

    std::vector<QWidget*> order;
    for (const Stop& stop : stops) {
        if (const auto* control = std::get_if<QWidget*>(&stop)) {
            order.push_back(*control);
            continue;
        }
        // A type with several rows adds the buttons of each, in table order. A place numbered 0
        // adds nothing, while one numbered 7 adds BitBtns[7].
        for (const PanelTypeRow& row : panelTypeRows())
            if (row.type == std::get<ProblemType>(stop))
                for (const CountButtonPlace& place : row.buttons)
                    if (place.number != 0)
                        order.push_back(BitBtns[static_cast<std::size_t>(place.number)]);
    }
    return order;
}

void TForm1::setKeyboardOrder()
{
    // Each call puts the second widget right after the first, so the pairs have to be linked from
    // front to back: 0 to 1, then 1 to 2. With fewer than two controls the loop does nothing.
    const std::vector<QWidget*> order = keyboardOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Not a count button: an Enter pressed by mistake right after the start must not print. The number
    // field wears its ring whenever it has the focus, so the keyboard's place shows from the start.
    SpinEdit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormCreate() { clearProblems(); }

// An empty line hides the label and clears its words; generate and the reprint handler use this to
// drop the line before.
void TForm1::say(const QString& line)
{
    // Shown before the words change, so that the change is announced by a line a screen reader can see.
    QuietLine->setVisible(!line.isEmpty());
    QuietLine->setText(line);
}

void TForm1::setCountPerSheet(std::int32_t count) { SpinEdit2->setValue(count); }

void TForm1::Button3Click() { calculateSozaiAnswer(m_tables); }

void TForm1::Button5Click()
{
    // A WindowControls of its own instead of m_controls, because this one carries the callback
    // that draws the running count. It is gone when the handler returns.
    WindowControls controls(*this, [this](std::int32_t count) { showSampleCount(count); });
    buildSampleSet(m_tables, m_random, controls);
}

void TForm1::Button6Click() { copySampleSetToMonai(m_tables); }

void TForm1::Button7Click() { shuffleValidRows(m_tables, m_random); }

void TForm1::BitBtn25Click() { m_run->setUpPrinter(); }

void TForm1::showSampleCount(std::int32_t count)
{
    // Kept after the tool ends, so later paints of the window draw the last count again. repaint
    // draws at once, without waiting for the click handler to return to the event loop, and only
    // in the count's area.
    m_sampleCount = QString::number(count);
    repaint(SampleCountArea);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!m_run->isRunning())
        return QWidget::closeEvent(event);
    // Refusing the event keeps the window, which the run was given along with its controls, in
    // place while the run works; the closing is left to the run.
    event->ignore();
    m_run->askToStopAndClose();
}

// Draws only the sample count, and nothing until the first one is set. The navy ground is filled
// by Qt before this is called, and the busy dot is a child that paints itself.
void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_sampleCount) {
        painter.setFont(font());
        painter.setPen(White);
        painter.fillRect(SampleCountArea, Navy);
        painter.drawText(SampleCountArea, Qt::AlignLeft | Qt::AlignTop, *m_sampleCount);
    }
}

void TForm1::showHistory()
{
    // The history window is made as a child of this one, so the search finds it while it is open
    // and a second press brings it forward instead of making another.
    if (auto* open = findChild<HistoryWindow*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The kept runs are read again before a new window is made, so it opens on the present list;
    // the early return above skips this for a window already open.
    m_run->history().reload();
    m_run->readKeptRuns();
    HistoryWindow::Actions actions {
        .reprint = [this](const QString& id, const QString& sheets, ReprintChoice choice,
                       bool answersOnly) { return m_run->reprintKept(id, sheets, choice, answersOnly); },
        .startLike = [this](const KeptRun& run) { startLike(run); },
        .openFile = [this](std::optional<QString>& problem) { return m_run->openRunFile(problem); },
        .writeFile = [this](const QString& id) { return m_run->writeRunFile(id); },
    };
    auto* window = new HistoryWindow(m_run->history(), std::move(actions), this);
    // Deleted on closing, not just hidden: otherwise the search above would go on finding the
    // closed window, and raising it would not show it again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void TForm1::startLike(const KeptRun& run)
{
    SpinEdit1->setValue(run.record.sheetCount);
    setCountPerSheet(run.record.countPerSheet);
    SpinEdit4->setValue(run.denominatorLimit);
    SpinEdit5->setValue(run.wholeLimit);
    // Key ticks both boxes; a placement that is neither Off nor Key ticks CheckBox1 and unticks
    // CheckBox3; Off unticks CheckBox1 and leaves CheckBox3's tick alone, for when answers are
    // next wanted.
    CheckBox1->setChecked(run.record.placement != AnswerPlacement::Off);
    if (run.record.placement != AnswerPlacement::Off)
        CheckBox3->setChecked(run.record.placement == AnswerPlacement::Key);
    // Comes last because the run takes its counts, limits and answer choice from the controls;
    // started earlier, it would use the values they held before. The type has no control and is
    // passed directly.
    generate(run.type);
}

} // namespace quorvel
