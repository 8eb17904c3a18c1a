#pragma once

#include "spinfield.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <optional>

namespace quorvel {

// The main window: option controls on the right, the problem-type panel on the left, hidden buttons
// that only name operations, and the busy dot. Positions are fixed client coordinates in pixels.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    static QString versionLabel();

    // Runs the clear once more before the window is first shown.
    void FormCreate();

    // Clear of monai; starts by covering the busy dot.
    void Button4Click();
    void BitBtn25Click();

    // The busy dot, "●" at (20, 20): shown at once, even while a click handler is still running.
    void drawBusyDot(const QColor& color);
    // The covering rectangle (10, 10)-(50, 60) that removes it.
    void coverBusyDot();
    std::optional<QColor> busyDotColor() const { return m_busyDot; }

    static constexpr QColor Navy { 0, 0, 128 };
    static constexpr QColor BusyYellow { 255, 255, 0 };
    static constexpr QColor BusyAqua { 0, 255, 255 };
    static constexpr QRect BusyDotArea { QPoint(10, 10), QPoint(49, 59) };

    // Option controls, named as everywhere else in the program.
    SpinField* SpinEdit1 = nullptr; // sheets to print
    SpinField* SpinEdit2 = nullptr; // count per sheet (hidden)
    SpinField* SpinEdit3 = nullptr; // sample-set operation (hidden)
    SpinField* SpinEdit4 = nullptr; // answer denominator limit (exclusive)
    SpinField* SpinEdit5 = nullptr; // answer whole-part limit (exclusive)
    QCheckBox* CheckBox1 = nullptr; // with answers
    QPushButton* BitBtn25 = nullptr; // printer setup
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QPushButton*, 8> HiddenButtons {}; // Button1..Button7 at [1..7]

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildOptionControls();
    void buildHiddenControls();

    std::optional<QColor> m_busyDot;
};

} // namespace quorvel
