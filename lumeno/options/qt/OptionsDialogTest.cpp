// The Qt options dialog on Qt's offscreen platform, at its 96 DPI (15 twips to the pixel).

#include "OptionsDialog.h"

#include "platform/qt/OffscreenApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumeno::qt {
namespace {

// The offscreen application must exist before any widget is created, so it is made once for the
// whole suite.
class QtOptionsDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { platform::qt::offscreenApplication(); }
};

// The dialog keeps its window private, so the test finds it among top-level widgets by the object
// name the window sets.
QWidget* topLevel(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(objectName)) {
            return widget;
        }
    }
    return nullptr;
}

// One design row: the control's object name, its rectangle in twips, and the text expected on it,
// or null where no text is checked.
struct Control
{
    const char* name;
    QRect twips;
    const char* text;
};

TEST_F(QtOptionsDialogTest, OptionsDialogHasEveryControlInPlaceAndInTabOrder)
{
    QtOptionsDialog dialog;
    dialog.show();
    QWidget* window = topLevel("options");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("الأختيارات"));
    // 4965 by 3150 twips of client area, divided by 15, gives 331 by 210 pixels.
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
        // Each twips value is divided by 15 and rounded; for Combo1, 600, 1320, 1575 and 315 give
        // 40, 88, 105 and 21 pixels.
        EXPECT_EQ(widget->geometry(), QRect(qRound(t.x() / 15.0), qRound(t.y() / 15.0),
                                            qRound(t.width() / 15.0), qRound(t.height() / 15.0)))
            << control.name;
        if (control.text != nullptr) {
            const auto* label = qobject_cast<QLabel*>(widget);
            const auto* button = qobject_cast<QAbstractButton*>(widget);
            // Every control with text is either a label or a button; the check box counts as a
            // QAbstractButton.
            EXPECT_EQ(label != nullptr ? label->text() : button->text(), QString::fromUtf8(control.text))
                << control.name;
        }
        // Only widgets that take Tab focus are collected, so labels drop out and focusable keeps
        // table order.
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            focusable.push_back(widget);
        }
    }
    // Tab goes from each focusable control to the next, in table order.
    for (std::size_t i = 0; i + 1 < focusable.size(); ++i) {
        QWidget* next = focusable[i]->nextInFocusChain();
        // Steps past widgets in Qt's focus chain that Tab skips, such as labels, so only the next
        // focusable control is compared.
        while ((next->focusPolicy() & Qt::TabFocus) == 0) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, focusable[i + 1]) << focusable[i]->objectName().toStdString();
    }
    for (const char* combo : {"Combo1", "Combo2"}) {
        // Both lists must be pick-only, so the user can choose items but cannot type new ones.
        EXPECT_FALSE(window->findChild<QComboBox*>(QLatin1String(combo))->isEditable()) << combo;
    }

    // Round trips through the view interface: items, then an exact-text selection, swatch colour
    // and check state.
    dialog.setListItems(lumeno::OptionsList::Combo2, {"30", "150"});
    dialog.setListText(lumeno::OptionsList::Combo2, "150");
    EXPECT_EQ(dialog.listText(lumeno::OptionsList::Combo2), "150");
    dialog.setSwatchColour(2, 0x0000FF);
    EXPECT_EQ(dialog.swatchColour(2), 0x0000FFu);
    dialog.setCheck1(1);
    EXPECT_EQ(dialog.check1(), 1);
    // Closes from the logic side; no events are attached, so nothing is reported.
    dialog.close();
}

} // namespace
} // namespace lumeno::qt
