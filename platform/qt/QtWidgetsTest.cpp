// The Qt views on Qt's offscreen platform, at its 96 DPI (15 twips to the pixel).

#include "OffscreenApplication.h"
#include "QtOptionsDialog.h"
#include "QtSignWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace platform::qt {
namespace {

// Fixture sharing one offscreen application across every test in the suite.
class QtWidgets : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { application = &offscreenApplication(); }

    static inline QtApplication* application = nullptr;
};

// Finds a top-level widget by object name, or gives null when none matches.
QWidget* topLevel(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName)) {
            return widget;
        }
    }
    return nullptr;
}

// One expected control: its object name, its geometry in twips and its text, or null when the text
// is not checked.
struct Control
{
    const char* name;
    QRect twips;
    const char* text;
};

TEST_F(QtWidgets, OptionsDialogHasEveryControlInPlaceAndInTabOrder)
{
    QtOptionsDialog dialog;
    dialog.show();
    QWidget* window = topLevel("options");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("الأختيارات"));
    // 331 by 210 pixels is 4965 by 3150 twips at 15 twips a pixel.
    EXPECT_EQ(window->size(), QSize(331, 210));
    EXPECT_EQ(window->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));

    const Control controls[] = {
        {"Combo1", {600, 1320, 1575, 315}, nullptr},
        {"Label1", {2280, 1320, 2055, 375}, "اغلاق  بعد عدد من الدقائق "},
        {"Label2", {2280, 1920, 2055, 375}, "تحديد درجة الشفافية"},
        {"Combo2", {600, 1920, 1575, 315}, nullptr},
        {"Command1", {1800, 2520, 1335, 375}, "الغاء الأمر"},
        {"Command2", {3360, 2520, 1335, 375}, "حفظ"},
        {"Check1", {1575, 735, 2895, 375}, "دائما فوق باقى النوافذ"},
        {"PictureColor2", {4305, 315, 240, 210}, nullptr},
        {"Label3", {1890, 315, 2055, 375}, "chose back color"},
        {"Command3", {630, 735, 1590, 330}, "fonts"},
        {"PictureColor0", {1995, 315, 210, 210}, nullptr},
        {"Label4", {210, 315, 1530, 375}, "font color"},
        {"Command4", {240, 2520, 1335, 375}, "انهاء البرنامج"},
    };
    std::vector<QWidget*> focusable;
    for (const Control& control : controls) {
        auto* widget = window->findChild<QWidget*>(QLatin1String(control.name));
        ASSERT_NE(widget, nullptr) << control.name;
        const QRect& t = control.twips;
        // Each twip value is divided by 15 and rounded: Combo1's {600, 1320, 1575, 315} must sit
        // at pixels (40, 88) with size 105 by 21.
        EXPECT_EQ(widget->geometry(), QRect(qRound(t.x() / 15.0), qRound(t.y() / 15.0),
                                            qRound(t.width() / 15.0), qRound(t.height() / 15.0)))
            << control.name;
        if (control.text != nullptr) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            // The text is read from a label, or else from a button.
            EXPECT_EQ(label != nullptr ? label->text() : button->text(), QString::fromUtf8(control.text))
                << control.name;
        }
        // Only controls that take focus from Tab join the order check; QLabel, for one, takes no
        // focus by default.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            focusable.push_back(widget);
        }
    }
    // Tab goes from each focusable control to the next, in table order.
    for (std::size_t i = 0; i + 1 < focusable.size(); ++i) {
        // Walks the focus chain past widgets that Tab skips, to reach the next control a user
        // would land on.
        QWidget* next = focusable[i]->nextInFocusChain();
        while ((next->focusPolicy() & Qt::TabFocus) == 0) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, focusable[i + 1]) << focusable[i]->objectName().toStdString();
    }
    for (const char* combo : {"Combo1", "Combo2"}) {
        // Non-editable combos only take values from their lists.
        EXPECT_FALSE(window->findChild<QComboBox*>(QLatin1String(combo))->isEditable()) << combo;
    }

    // Round-trips a list choice, a swatch colour and the check box through the dialog's own
    // accessors.
    dialog.setListItems(lumeno::OptionsList::Combo2, {"30", "150"});
    dialog.setListText(lumeno::OptionsList::Combo2, "150");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo2), "150");
    dialog.setSwatchColour(2, 0x0000FF);
    EXPECT_EQ(dialog.swatchColour(2), 0x0000FFu);
    dialog.setCheck1(1);
    EXPECT_EQ(dialog.check1(), 1);
    dialog.close();
}

TEST_F(QtWidgets, SignLabelKeepsItsWidthAndGrowsForLongSigns)
{
    QtSignWindow window(*application);
    window.setLabelFont({"DejaVu Sans", 12, true, false});
    window.setLabelCaption("٤ كيهك   نص قصير");
    const lumeno::Twips shortSign = window.labelSize();
    // 8850 twips is the fixed label width of 590 pixels; a short sign fits in the minimum 960
    // twips (64 pixels), so both come back exactly.
    EXPECT_EQ(shortSign.x, 8850);
    EXPECT_EQ(shortSign.y, 960);

    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "نص تجريبي طويل ";
    }
    window.setLabelCaption(longText);
    const lumeno::Twips longSign = window.labelSize();
    EXPECT_EQ(longSign.x, 8850);
    // Forty repeats wrap over more lines than 64 pixels hold, so the height that heightForWidth
    // reports wins over the minimum.
    EXPECT_GT(longSign.y, 960);

    window.setWindowPosition({1500, 750});
    // 1500 and 750 twips are exactly 100 and 50 pixels, so the position comes back unchanged.
    EXPECT_EQ(window.windowPosition(), (lumeno::Twips{1500, 750}));
    window.setWindowSize({longSign.x + 100, longSign.y});
    // A width of 8950 twips is 596.67 pixels, rounded to 597.
    EXPECT_EQ(window.widget().size(), QSize(597, qRound(longSign.y / 15)));
}

TEST_F(QtWidgets, SignWindowHasAThinLineInsideItsSizeAndNoCaption)
{
    QtSignWindow window(*application);
    window.setBackColor(0xFFFFFF);
    window.setLabelCaption("");
    // 8950 by 960 twips becomes 597 by 64 pixels.
    window.setWindowSize({8950, 960});
    window.show();
    QWidget& widget = window.widget();
    EXPECT_EQ(widget.size(), QSize(597, 64)) << "the line lies inside the window";
    EXPECT_TRUE(widget.windowTitle().isEmpty());
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::FramelessWindowHint)) << "still no title bar";

    const QImage image = widget.grab().toImage();
    // The line is expected in the application palette's text colour; no colour for it is set here.
    const QColor line = QApplication::palette().color(QPalette::WindowText);
    // The four corners and the middles of all four edges must be line-coloured, so the border runs
    // along the window's outermost pixels.
    const QPoint edges[] = {{0, 0}, {596, 0}, {0, 63}, {596, 63}, {300, 0}, {300, 63}, {0, 32}, {596, 32}};
    for (const QPoint& at : edges) {
        EXPECT_EQ(image.pixelColor(at), line) << at.x() << "," << at.y();
    }
    // One pixel inward, the white back colour shows again, so the line is a single pixel thick.
    for (const QPoint& at : {QPoint(1, 1), QPoint(595, 62), QPoint(300, 1)}) {
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
    }
    window.close();
}

TEST_F(QtWidgets, ScreenReadersReadTheSignFromTheWindowAndItsLabel)
{
    QtSignWindow window(*application);
    QWidget& widget = window.widget();
    auto* label = widget.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    // The name follows each new sign, not only the first.
    for (const char* sign : {"٤ كيهك   نص قصير", "٥ كيهك   نص آخر"}) {
        window.setLabelCaption(sign);
        // The window and its label must each report the current sign as their accessible name.
        for (QWidget* reader : {&widget, static_cast<QWidget*>(label)}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(reader);
            ASSERT_NE(accessible, nullptr) << reader->objectName().toStdString();
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(sign))
                << reader->objectName().toStdString();
        }
    }
}

TEST_F(QtWidgets, SignWindowKnowsWhereTheScreensLetItBe)
{
    QtSignWindow window(*application);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<lumeno::TwipsArea> areas = window.screenAreas();
    ASSERT_EQ(areas.size(), QGuiApplication::screens().size());
    // The first area is the primary screen's available geometry, scaled by 15 twips to the pixel.
    EXPECT_EQ(areas.front().left, available.x() * 15.0);
    EXPECT_EQ(areas.front().top, available.y() * 15.0);
    EXPECT_EQ(areas.front().width, available.width() * 15.0);
    EXPECT_EQ(areas.front().height, available.height() * 15.0);
}

} // namespace
} // namespace platform::qt
