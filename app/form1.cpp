#include "form1.h"

#include "answertools.h"
#include "colours.h"
#include "fonts.h"
#include "form2.h"
#include "glyphset.h"
#include "look.h"
#include "printreport.h"
#include "printrun.h"
#include "qtprinttarget.h"
#include "runprogress.h"
#include "shuffle.h"
#include "typepanel.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

namespace quorvel {

namespace {
    struct LabelRow {
        QLabel* TForm1::*member;
        const char* name;
        QRect geometry;
        const char* text;
        int pixelSize;
        bool bold;
        QColor colour;
    };

    struct SpinRow {
        SpinField* TForm1::*member;
        const char* name;
        QRect geometry; // hidden fields have none
        int minimum;
        int maximum;
        int value;
    };

    struct HiddenButtonRow {
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    };

    // The window's controls as the print run, the generators and the sample-set tool read them, each
    // at the moment it is needed.
    class WindowControls final : public PrintOptions, public AnswerLimits, public SampleSetWindow {
    public:
        WindowControls(const TForm1& form, std::function<void(std::int32_t)> showCount = {})
            : m_form(form)
            , m_showCount(std::move(showCount))
        {
        }
        std::int32_t sheetCount() override { return m_form.SpinEdit1->value(); }
        std::int32_t countPerSheet() override { return m_form.SpinEdit2->value(); }
        bool withAnswers() override { return m_form.CheckBox1->isChecked(); }
        std::int32_t denominatorLimit() override { return m_form.SpinEdit4->value(); }
        std::int32_t wholeLimit() override { return m_form.SpinEdit5->value(); }
        std::int32_t operation() override { return m_form.SpinEdit3->value(); }
        void showCount(std::int32_t count) override { m_showCount(count); }

    private:
        const TForm1& m_form;
        std::function<void(std::int32_t)> m_showCount;
    };

    // The area the sample-set tool writes its running count into.
    constexpr QRect SampleCountArea(10, 20, 80, 24);
}

TForm1::TForm1(ProblemTables& tables, const PanelPictureCache* pictures, QWidget* parent)
    : QWidget(parent)
    , m_tables(tables)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Quorvel ") + versionLabel());
    setWindowIcon(QIcon(QStringLiteral(":/glyphs/app-icon.svg")));
    resize(932, 623);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Navy);
    palette.setColor(QPalette::WindowText, White);
    setPalette(palette);
    setAutoFillBackground(true);
    setFont(uiFont(12));

    m_generator = runGeneration;
    m_printTargetFactory = [this](Destination destination, const PrinterSettings& settings) {
        return makePrintTarget(destination, settings, *m_spooler, fallbackFolder());
    };
    m_notify = [this](const QString& message) { QMessageBox::information(this, QStringLiteral("Quorvel"), message); };
    m_confirm = [this](const QString& question) {
        return QMessageBox::question(
                   this, QStringLiteral("Quorvel"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    m_progressFactory = [this] { return std::make_unique<ProgressWindow>(this); };
    m_askSavePath = [this](const QString& proposed) {
        // Our own question comes after, in the window's words, when the file exists.
        return QFileDialog::getSaveFileName(this, QStringLiteral("PDF で保存"), proposed,
            QStringLiteral("PDF ファイル (*.pdf)"), nullptr, QFileDialog::DontConfirmOverwrite);
    };
    m_gate = new RunGate(this);

    buildOptionControls();
    buildHiddenControls();
    BitBtns = buildTypePanel(this,
        { .startType = [this](ProblemType type) { generate(type); },
            .startTypeWithCount =
                [this](ProblemType type, std::int32_t count) {
                    setCountPerSheet(count);
                    generate(type);
                } },
        pictures);
    BitBtns[25] = BitBtn25;
    setKeyboardOrder();
}

TForm1::~TForm1() = default;

QString TForm1::versionLabel() { return QStringLiteral("Ver.") + QStringLiteral(QUORVEL_VERSION); }

void TForm1::buildOptionControls()
{
    const LabelRow labels[] = {
        { &TForm1::Label3, "Label3", { 737, 41, 101, 19 }, "作 成 枚 数", 19, true, White },
        { &TForm1::Label1, "Label1", { 737, 73, 118, 19 }, "答え最大分母", 19, true, White },
        { &TForm1::Label2, "Label2", { 736, 105, 118, 19 }, "答え最大整数", 19, true, White },
        { &TForm1::Label4, "Label4", { 599, 610, 324, 12 }, nullptr, 12, false, QColor(255, 255, 0) },
    };
    for (const LabelRow& entry : labels) {
        auto* label = new QLabel(
            entry.text ? QString::fromUtf8(entry.text) : QStringLiteral("Quorvel ") + versionLabel(), this);
        label->setObjectName(QString::fromLatin1(entry.name));
        label->setGeometry(entry.geometry);
        label->setFont(uiFont(entry.pixelSize, entry.bold));
        setTextColour(label, QPalette::WindowText, entry.colour);
        this->*entry.member = label;
    }

    const SpinRow spins[] = {
        { &TForm1::SpinEdit1, "SpinEdit1", { 859, 40, 57, 26 }, 0, 0, 1 },
        { &TForm1::SpinEdit4, "SpinEdit4", { 860, 73, 56, 26 }, 20, 9999, DefaultDenominatorLimit },
        { &TForm1::SpinEdit5, "SpinEdit5", { 860, 105, 57, 26 }, 20, 9999, DefaultWholeLimit },
    };
    for (const SpinRow& entry : spins) {
        auto* spin = new SpinField(entry.minimum, entry.maximum, entry.value, this);
        spin->setObjectName(QString::fromLatin1(entry.name));
        spin->setGeometry(entry.geometry);
        spin->setFont(uiFont(16, true));
        setTextColour(spin, QPalette::Text, Navy);
        this->*entry.member = spin;
    }

    // In the free space of the right-hand column, below the three-fraction buttons.
    CheckBox2 = new QCheckBox(QStringLiteral("PDF で保存"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(766, 472, 150, 22);
    CheckBox2->setFont(uiFont(19, true));
    CheckBox2->setToolTip(QStringLiteral("印刷せずに、作成した用紙を 1 つの PDF ファイルに保存します"));
    setTextColour(CheckBox2, QPalette::WindowText, White);
    styleCheckBox(CheckBox2);

    CheckBox1 = new QCheckBox(QStringLiteral("答えつき"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(737, 134, 97, 17);
    CheckBox1->setFont(uiFont(19, true));
    setTextColour(CheckBox1, QPalette::WindowText, White);
    styleCheckBox(CheckBox1);

    BitBtn25 = new QPushButton(QStringLiteral("プリンタ設定"), this);
    BitBtn25->setObjectName(QStringLiteral("BitBtn25"));
    BitBtn25->setGeometry(765, 162, 150, 57);
    BitBtn25->setFont(uiFont(21, true));
    setTextColour(BitBtn25, QPalette::ButtonText, Navy);
    styleCommandButton(BitBtn25);
    connect(BitBtn25, &QPushButton::clicked, this, &TForm1::BitBtn25Click);
}

void TForm1::buildHiddenControls()
{
    const SpinRow spins[] = {
        { &TForm1::SpinEdit2, "SpinEdit2", {}, 0, 0, 30 },
        { &TForm1::SpinEdit3, "SpinEdit3", {}, 1, 2, 1 },
    };
    for (const SpinRow& entry : spins) {
        auto* spin = new SpinField(entry.minimum, entry.maximum, entry.value, this);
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
    std::size_t number = 1;
    for (const HiddenButtonRow& entry : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        connect(button, &QPushButton::clicked, this, entry.handler);
        HiddenButtons[number++] = button;
    }
}

void TForm1::setKeyboardOrder()
{
    std::vector<QWidget*> order;
    auto buttons = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            order.push_back(BitBtns[static_cast<std::size_t>(i)]);
    };
    buttons(1, 24);
    order.push_back(CheckBox1);
    order.push_back(BitBtn25);
    order.push_back(SpinEdit1);
    buttons(26, 49);
    order.push_back(SpinEdit4);
    order.push_back(SpinEdit5);
    buttons(50, 80);
    // The added 「PDF で保存」 comes last, after every control the window always had.
    order.push_back(CheckBox2);
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    BitBtns[1]->setFocus(Qt::OtherFocusReason);
}

void TForm1::FormCreate() { clearProblems(); }

void TForm1::setCountPerSheet(std::int32_t count) { SpinEdit2->setValue(count); }

void TForm1::generate(ProblemType type)
{
    // Clicks that reach here during a run (the progress window lets events through) start nothing.
    if (m_gate->isRunning() || !sheetCountAgreed())
        return;
    m_gate->start();
    const auto finish = qScopeGuard([this] {
        m_saveAs.reset();
        m_gate->finish();
    });
    // Read at the click, like 答えつき: the run is saved as one PDF where the teacher says, or not at all.
    if (CheckBox2->isChecked()) {
        m_saveAs = askSavePath();
        if (!m_saveAs)
            return;
    }
    clearProblems();
    drawBusyDot(BusyYellow);
    m_random.reseed(Rng::clockSeed());
    WindowControls controls(*this);
    m_generator(m_tables, type, m_random, controls);
    printWorksheets();
}

void TForm1::printWorksheets()
{
    drawBusyDot(BusyAqua);
    fillGlyphTablesFromContainer();
    WindowControls controls(*this);
    PrinterSettings settings = printerSettings();
    if (m_saveAs)
        settings.outputFileName = *m_saveAs;
    const Destination destination = m_saveAs ? Destination::File : destinationOf(settings, m_spooler->hasPrinter());
    // Each run would replace the file chosen in printer setup, and with it the sheets of the run before.
    if (!m_saveAs && destination == Destination::File && !mayReplace(settings.outputFileName)) {
        coverBusyDot();
        m_notify(QStringLiteral("印刷を取りやめました。%1 はそのままです。").arg(settings.outputFileName));
        return;
    }
    const std::unique_ptr<PrintTarget> target = m_printTargetFactory(destination, settings);
    PrintRunHooks hooks;
    // A printer that refuses a sheet gets no more of them; the rest are kept as a PDF.
    if (destination == Destination::Printer)
        hooks.fallback = [&] { return makeFallbackTarget(settings, fallbackFolder()); };
    std::unique_ptr<RunProgress> progress = m_progressFactory();
    hooks.progress = progress.get();
    SheetPainter painter;
    const PrintRunResult result = printSheets(m_tables, *target, m_glyphTables, controls, m_random, painter, hooks);
    // The progress window goes before the message comes, not after it is read.
    progress.reset();
    coverBusyDot();
    if (const std::optional<QString> message = printRunMessage(result, destination))
        m_notify(*message);
}

const PrinterSettings& TForm1::printerSettings()
{
    // QPrinter asks the print service for the default printer and its paper: not needed for the
    // window's first paint, so only now.
    if (!m_printerSettings)
        m_printerSettings = PrinterSettings::from(QPrinter(QPrinter::HighResolution));
    return *m_printerSettings;
}

std::optional<QString> TForm1::askSavePath()
{
    const QString folder = m_lastPdfFolder.isEmpty() ? fallbackFolder() : m_lastPdfFolder;
    const QString path = m_askSavePath(QFileInfo(PdfDocument::timestampedPath(folder)).absoluteFilePath());
    if (path.isEmpty())
        return std::nullopt;
    if (!mayReplace(path))
        return std::nullopt;
    m_lastPdfFolder = QFileInfo(path).absolutePath();
    return path;
}

bool TForm1::mayReplace(const QString& path)
{
    return !QFileInfo::exists(path) || m_confirm(QStringLiteral("%1 は既にあります。上書きしますか？").arg(path));
}

bool TForm1::sheetCountAgreed()
{
    const int sheets = SpinEdit1->value();
    if (sheets <= 0) {
        m_notify(QStringLiteral("作成枚数を 1 以上にしてください。"));
        return false;
    }
    // A slip of the keyboard (400 for 40) should not send hundreds of jobs unasked.
    return sheets <= 100 || m_confirm(QStringLiteral("%1 枚印刷します。よろしいですか？").arg(sheets));
}

QString TForm1::fallbackFolder() const
{
    return m_fallbackFolder.isEmpty() ? defaultFallbackFolder() : m_fallbackFolder;
}

void TForm1::fillGlyphTablesFromContainer()
{
    if (m_form2)
        fillGlyphTables(m_glyphTables, m_form2->glyphs());
}

void TForm1::Button3Click() { calculateSozaiAnswer(m_tables); }

void TForm1::clearProblems()
{
    coverBusyDot();
    m_tables.clearMonai();
}

void TForm1::Button5Click()
{
    WindowControls controls(*this, [this](std::int32_t count) { showSampleCount(count); });
    buildSampleSet(m_tables, m_random, controls);
}

void TForm1::Button6Click() { copySampleSetToMonai(m_tables); }

void TForm1::Button7Click() { shuffleValidRows(m_tables, m_random); }

void TForm1::BitBtn25Click()
{
    // The dialog edits a printer set up as the runs print: it opens on the current printer, paper and
    // orientation, and only a confirmed choice is kept.
    QPrinter printer(QPrinter::HighResolution);
    printerSettings().applyTo(printer);
    QPrintDialog dialog(&printer, this);
    // This is the printer setup, not a print command: nothing prints when it is confirmed.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // On confirm Qt's dialog puts the printer's default paper back unless its page properties were
    // opened; a confirm that changed nothing must leave the paper as it was.
    bool pagePropertiesOpened = false;
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties")))
        connect(properties, &QPushButton::clicked, &dialog, [&] { pagePropertiesOpened = true; });
    const PrinterSettings before = printerSettings();
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrinterSettings chosen = PrinterSettings::from(printer);
    if (!pagePropertiesOpened && chosen.printerName == before.printerName)
        chosen.pageLayout = before.pageLayout;
    m_printerSettings = chosen;
}

void TForm1::showSampleCount(std::int32_t count)
{
    m_sampleCount = QString::number(count);
    repaint(SampleCountArea);
}

void TForm1::drawBusyDot(const QColor& color)
{
    m_busyDot = color;
    // Handlers run to their end without returning to the event loop, so paint now rather than later.
    repaint(BusyDotArea);
}

void TForm1::coverBusyDot()
{
    m_busyDot.reset();
    repaint(BusyDotArea);
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_sampleCount) {
        painter.setFont(font());
        painter.setPen(White);
        painter.fillRect(SampleCountArea, Navy);
        painter.drawText(SampleCountArea, Qt::AlignLeft | Qt::AlignTop, *m_sampleCount);
    }
    if (!m_busyDot)
        return;
    QFont dotFont = uiFont(24);
    painter.setFont(dotFont);
    painter.setPen(*m_busyDot);
    painter.drawText(QRect(20, 20, BusyDotArea.right() - 20, BusyDotArea.bottom() - 20), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("●"));
}

} // namespace quorvel
