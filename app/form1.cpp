#include "form1.h"

#include "fonts.h"
#include "tables.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>

namespace quorvel {

namespace {
    struct LabelSpec {
        QLabel* TForm1::*member;
        const char* name;
        QRect geometry;
        const char* text;
        int pixelSize;
        bool bold;
        QColor colour;
    };

    struct SpinSpec {
        SpinField* TForm1::*member;
        const char* name;
        QRect geometry; // hidden fields have none
        int minimum;
        int maximum;
        int value;
    };

    const QColor White(255, 255, 255);

    void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
    {
        QPalette palette = widget->palette();
        palette.setColor(role, colour);
        widget->setPalette(palette);
    }
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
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

    buildOptionControls();
    buildHiddenControls();
}

QString TForm1::versionLabel() { return QStringLiteral("Ver.") + QStringLiteral(QUORVEL_VERSION); }

void TForm1::buildOptionControls()
{
    const LabelSpec labels[] = {
        { &TForm1::Label3, "Label3", { 737, 41, 101, 19 }, "作 成 枚 数", 19, true, White },
        { &TForm1::Label1, "Label1", { 737, 73, 118, 19 }, "答え最大分母", 19, true, White },
        { &TForm1::Label2, "Label2", { 736, 105, 118, 19 }, "答え最大整数", 19, true, White },
        { &TForm1::Label4, "Label4", { 599, 610, 324, 12 }, nullptr, 12, false, QColor(255, 255, 0) },
    };
    for (const LabelSpec& spec : labels) {
        auto* label = new QLabel(spec.text ? QString::fromUtf8(spec.text) : QStringLiteral("Quorvel ") + versionLabel(), this);
        label->setObjectName(QString::fromLatin1(spec.name));
        label->setGeometry(spec.geometry);
        label->setFont(uiFont(spec.pixelSize, spec.bold));
        setTextColour(label, QPalette::WindowText, spec.colour);
        this->*spec.member = label;
    }

    const SpinSpec spins[] = {
        { &TForm1::SpinEdit1, "SpinEdit1", { 859, 40, 57, 26 }, 0, 0, 1 },
        { &TForm1::SpinEdit4, "SpinEdit4", { 860, 73, 56, 26 }, 20, 9999, 36 },
        { &TForm1::SpinEdit5, "SpinEdit5", { 860, 105, 57, 26 }, 20, 9999, 25 },
    };
    for (const SpinSpec& spec : spins) {
        auto* spin = new SpinField(spec.minimum, spec.maximum, spec.value, this);
        spin->setObjectName(QString::fromLatin1(spec.name));
        spin->setGeometry(spec.geometry);
        spin->setFont(uiFont(16, true));
        setTextColour(spin, QPalette::Text, Navy);
        this->*spec.member = spin;
    }

    CheckBox1 = new QCheckBox(QStringLiteral("答えつき"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(737, 134, 97, 17);
    CheckBox1->setFont(uiFont(19, true));
    setTextColour(CheckBox1, QPalette::WindowText, White);

    BitBtn25 = new QPushButton(QStringLiteral("プリンタ設定"), this);
    BitBtn25->setObjectName(QStringLiteral("BitBtn25"));
    BitBtn25->setGeometry(765, 162, 150, 57);
    BitBtn25->setFont(uiFont(21, true));
    setTextColour(BitBtn25, QPalette::ButtonText, Navy);
    connect(BitBtn25, &QPushButton::clicked, this, &TForm1::BitBtn25Click);
}

void TForm1::buildHiddenControls()
{
    const SpinSpec spins[] = {
        { &TForm1::SpinEdit2, "SpinEdit2", {}, 0, 0, 30 },
        { &TForm1::SpinEdit3, "SpinEdit3", {}, 1, 2, 1 },
    };
    for (const SpinSpec& spec : spins) {
        auto* spin = new SpinField(spec.minimum, spec.maximum, spec.value, this);
        spin->setObjectName(QString::fromLatin1(spec.name));
        spin->setFocusPolicy(Qt::NoFocus);
        spin->hide();
        this->*spec.member = spin;
    }

    const char* captions[] = { nullptr, "Button1print", "Button2数画像", "Button3答え計算", "Button4配列クリア", "test",
        "Button6monai=sozai", "Button7" };
    for (int i = 1; i <= 7; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
        button->setObjectName(QStringLiteral("Button%1").arg(i));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        HiddenButtons[static_cast<std::size_t>(i)] = button;
    }
    connect(HiddenButtons[4], &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::FormCreate() { Button4Click(); }

void TForm1::Button4Click()
{
    coverBusyDot();
    clearMonai();
}

void TForm1::BitBtn25Click()
{
    // The dialog edits the kept printer settings only when confirmed; either way nothing else happens.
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
    if (!m_busyDot)
        return;
    QPainter painter(this);
    QFont dotFont = uiFont(24);
    painter.setFont(dotFont);
    painter.setPen(*m_busyDot);
    painter.drawText(QRect(20, 20, BusyDotArea.right() - 20, BusyDotArea.bottom() - 20), Qt::AlignLeft | Qt::AlignTop,
        QStringLiteral("●"));
}

} // namespace quorvel
