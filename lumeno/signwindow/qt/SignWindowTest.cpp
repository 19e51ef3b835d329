// The Qt sign window on Qt's offscreen platform, at its 96 DPI (15 twips to the pixel).

#include "SignWindow.h"

#include "platform/qt/OffscreenApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumeno::qt {
namespace {

// At 15 twips a pixel the height, 15360, is exactly 1024 pixels, while the width, 19100, is 100
// twips under the 19200 of 1280 pixels.
constexpr lumeno::Twips kScreen{19100, 15360}; // what a screen of 1280 x 1024 pixels leaves the label

class QtSignWindowTest : public ::testing::Test
{
protected:
    // Every test of the suite shares one offscreen application, made once before the first test,
    // since each QtSignWindow needs one.
    static void SetUpTestSuite() { application = &platform::qt::offscreenApplication(); }

    static inline platform::qt::QtApplication* application = nullptr;
};

TEST_F(QtSignWindowTest, SignLabelKeepsItsWidthAndGrowsForLongSigns)
{
    QtSignWindow window(*application);
    window.setLabelFont({"DejaVu Sans", 12, true, false});
    window.setLabelCaption("٤ كيهك   نص قصير");
    const lumeno::Twips shortSign = window.labelSize(kScreen);
    // The width is the smaller of the design width and the limit in pixels; the limit is about
    // 1273 pixels here, so the expected 8850 twips, 590 pixels, is the design width.
    EXPECT_EQ(shortSign.x, 8850);
    EXPECT_EQ(shortSign.y, 960);

    // Forty copies of the phrase wrap onto more lines in 590 pixels, so the height passes the
    // short sign's while the width stays capped.
    std::string longText;
    for (int i = 0; i < 40; ++i) {
        longText += "نص تجريبي طويل ";
    }
    window.setLabelCaption(longText);
    const lumeno::Twips longSign = window.labelSize(kScreen);
    EXPECT_EQ(longSign.x, 8850);
    EXPECT_GT(longSign.y, 960);

    // Offscreen is not Wayland, so no place is kept aside and the position is read back from the
    // widget: 1500 and 750 twips are 100 and 50 pixels, which convert back to the same twips.
    window.setWindowPosition({1500, 750});
    EXPECT_EQ(window.windowPosition(), (lumeno::Twips{1500, 750}));
    // 8850 + 100 = 8950 twips is 596.67 pixels, which the expected 597 shows rounded to the
    // nearest pixel.
    window.setWindowSize({longSign.x + 100, longSign.y});
    EXPECT_EQ(window.widget().size(), QSize(597, qRound(longSign.y / 15)));
}

TEST_F(QtSignWindowTest, ASignLongerThanTheLabelMayBeShowsItsStartWithAnEllipsis)
{
    QtSignWindow window(*application);
    window.setLabelFont({"DejaVu Sans", 12, true, false});
    std::string longText;
    for (int i = 0; i < 2000; ++i) {
        longText += "نص تجريبي طويل ";
    }
    window.setLabelCaption(longText);
    const QString whole = QString::fromStdString(longText);
    auto* label = window.widget().findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);

    // 6000 twips is 400 pixels, under the design width, and 3000 twips is 200 pixels, the limits
    // checked again below.
    const lumeno::Twips cut = window.labelSize({6000, 3000});
    EXPECT_EQ(cut.x, 6000);
    EXPECT_LE(cut.y, 3000);
    const QString shown = label->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // Without its trailing ellipsis, the shown text must be the start of the whole sign.
    EXPECT_TRUE(whole.startsWith(shown.chopped(1)));
    EXPECT_LE(label->heightForWidth(400), 200) << "the text shown fits the label";
    // Only setLabelCaption sets the accessible names; labelSize changes just the label's text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window.widget())->text(QAccessible::Name), whole)
        << "screen readers still read the whole sign";

    // The whole caption is still held by the window, so with limits this large nothing is cut.
    window.labelSize({1e9, 1e9});
    EXPECT_EQ(label->text(), whole) << "with room enough the whole sign is back";
}

TEST_F(QtSignWindowTest, SignWindowHasAThinLineInsideItsSizeAndNoCaption)
{
    QtSignWindow window(*application);
    window.setBackColor(0xFFFFFF);
    // An empty caption draws no text over the pixels sampled below.
    window.setLabelCaption("");
    window.setWindowSize({8950, 960});
    window.show();
    QWidget& widget = window.widget();
    EXPECT_EQ(widget.size(), QSize(597, 64)) << "the line lies inside the window";
    EXPECT_TRUE(widget.windowTitle().isEmpty());
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::FramelessWindowHint)) << "still no title bar";

    const QImage image = widget.grab().toImage();
    const QColor line = QApplication::palette().color(QPalette::WindowText);
    // The four corners, the middles of the top and bottom lines and of the left and right lines:
    // with the rectangle drawn one pixel in from the right and bottom, these fall on x 0 and 596
    // and y 0 and 63.
    const QPoint edges[] = {{0, 0}, {596, 0}, {0, 63}, {596, 63}, {300, 0}, {300, 63}, {0, 32}, {596, 32}};
    for (const QPoint& at : edges) {
        EXPECT_EQ(image.pixelColor(at), line) << at.x() << "," << at.y();
    }
    // One pixel inside the line, the white background set above must show.
    for (const QPoint& at : {QPoint(1, 1), QPoint(595, 62), QPoint(300, 1)}) {
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
    }
    window.close();
}

TEST_F(QtSignWindowTest, ScreenReadersReadTheSignFromTheWindowAndItsLabel)
{
    QtSignWindow window(*application);
    QWidget& widget = window.widget();
    auto* label = widget.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    // The name follows each new sign, not only the first.
    for (const char* sign : {"٤ كيهك   نص قصير", "٥ كيهك   نص آخر"}) {
        window.setLabelCaption(sign);
        // The cast gives both entries of the list one type.
        for (QWidget* reader : {&widget, static_cast<QWidget*>(label)}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(reader);
            ASSERT_NE(accessible, nullptr) << reader->objectName().toStdString();
            EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(sign))
                << reader->objectName().toStdString();
        }
    }
}

TEST_F(QtSignWindowTest, SignWindowKnowsWhereTheScreensLetItBe)
{
    QtSignWindow window(*application);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const std::vector<lumeno::TwipsArea> areas = window.screenAreas();
    ASSERT_EQ(areas.size(), QGuiApplication::screens().size());
    // The first of Qt's screens is the primary one, and every area is scaled by 15 twips a pixel.
    EXPECT_EQ(areas.front().left, available.x() * 15.0);
    EXPECT_EQ(areas.front().top, available.y() * 15.0);
    EXPECT_EQ(areas.front().width, available.width() * 15.0);
    EXPECT_EQ(areas.front().height, available.height() * 15.0);
}

} // namespace
} // namespace lumeno::qt
