/*
 * Builds the options dialog as a Qt tool window, placing each control from design coordinates in
 * twips converted with the window's own scale. QtOptionsDialog hides a private Window widget and
 * forwards each OptionsView call to its combo boxes, check box and colour swatches. attach
 * connects button clicks, Combo2's drop-down and swatch clicks to the OptionsEvents logic. The
 * window is created hidden and only hidden again on close, so one instance serves every opening. A
 * close requested by the logic sets a flag so that closeEvent does not report Form_Unload back to
 * that logic.
 */
#include "OptionsDialog.h"

#include "platform/qt/QtColours.h"
#include "platform/qt/QtTwips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace lumeno::qt {
namespace {

using namespace platform::qt;
using platform::TwipsScale;

// Client size in twips; at 15 twips per pixel this gives 4965 / 15 = 331 by 3150 / 15 = 210
// pixels.
constexpr double kClientWidth = 4965;
constexpr double kClientHeight = 3150;

// A list whose opening is reported before it opens.
class DropDownList final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> onDropDown;

    // The callback runs before the base class builds the popup, so items it sets are already in
    // the list when the popup opens.
    void showPopup() override
    {
        if (onDropDown) {
            onDropDown();
        }
        QComboBox::showPopup();
    }
};

// A small box filled with a colour, reporting clicks.
class ColourSwatch final : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void()> onClick;
    // Kept as given, so swatchColour returns exactly what was set rather than a value read back
    // from the palette.
    std::uint32_t colour = 0;

    void setColour(std::uint32_t value)
    {
        colour = value;
        QPalette fill = palette();
        // The Window role fills the background only because the swatch factory turns on
        // autoFillBackground.
        fill.setColor(QPalette::Window, toQColor(value));
        setPalette(fill);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Counts a click only when the left button is released inside the box, so dragging off the
        // swatch cancels it, as with a push button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
            onClick();
        }
    }
};

} // namespace

class QtOptionsDialog::Window final : public QWidget
{
public:
    // Tool window with a custom hint that shows only a title and a close button, so it has no
    // minimise or maximise buttons.
    Window()
        : QWidget(nullptr,
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
        setObjectName(QStringLiteral("options"));
        setWindowTitle(QStringLiteral("الأختيارات"));
        // Control geometry below stays measured from the left, as the test checks; right to left
        // affects text and widget direction.
        setLayoutDirection(Qt::RightToLeft);
        const TwipsScale scale = twipsScaleOf(*this);
        setFixedSize(scale.xToPixels(kClientWidth), scale.yToPixels(kClientHeight));

        // The object name lets tests find each control; geometry converts left, top, width and
        // height from twips.
        const auto place = [&scale](QWidget* control, const char* name, double left, double top, double width,
                                    double height) {
            control->setObjectName(QString::fromLatin1(name));
            control->setGeometry(toPixels(scale, left, top, width, height));
        };
        const auto label = [this](const char* text) {
            auto* control = new QLabel(QString::fromUtf8(text), this);
            // AlignAbsolute keeps AlignRight meaning the physical right edge even though the
            // window is right to left.
            control->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            return control;
        };
        const auto swatch = [this] {
            auto* control = new ColourSwatch(this);
            control->setFrameShape(QFrame::Box);
            control->setAutoFillBackground(true);
            // Tab focus puts swatches into the tab chain; without it, setTabOrder below would
            // leave them unreachable by keyboard.
            control->setFocusPolicy(Qt::TabFocus);
            control->setCursor(Qt::PointingHandCursor);
            return control;
        };

        // In tab order.
        place(combo1 = new DropDownList(this), "Combo1", 600, 1320, 1575, 315);
        place(label("اغلاق  بعد عدد من الدقائق "), "Label1", 2280, 1320, 2055, 375);
        place(label("تحديد درجة الشفافية"), "Label2", 2280, 1920, 2055, 375);
        place(combo2 = new DropDownList(this), "Combo2", 600, 1920, 1575, 315);
        place(command1 = new QPushButton(QStringLiteral("الغاء الأمر"), this), "Command1", 1800, 2520, 1335,
              375);
        place(command2 = new QPushButton(QStringLiteral("حفظ"), this), "Command2", 3360, 2520, 1335, 375);
        place(check1 = new QCheckBox(QStringLiteral("دائما فوق باقى النوافذ"), this), "Check1", 1575, 735,
              2895, 375);
        place(pictureColor2 = swatch(), "PictureColor2", 4305, 315, 240, 210);
        place(label("chose back color"), "Label3", 1890, 315, 2055, 375);
        place(command3 = new QPushButton(QStringLiteral("fonts"), this), "Command3", 630, 735, 1590, 330);
        place(pictureColor0 = swatch(), "PictureColor0", 1995, 315, 210, 210);
        place(label("font color"), "Label4", 210, 315, 1530, 375);
        place(command4 = new QPushButton(QStringLiteral("انهاء البرنامج"), this), "Command4", 240, 2520, 1335,
              375);

        // Labels are left out because they never take focus; each pair is chained in turn, combo1
        // to combo2 and so on, ending with pictureColor0 to command4.
        QWidget* order[] = {combo1,        combo2,   command1,      command2, check1,
                            pictureColor2, command3, pictureColor0, command4};
        for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
            setTabOrder(order[i], order[i + 1]);
        }
    }

    lumeno::OptionsEvents* events = nullptr;
    DropDownList* combo1 = nullptr;
    DropDownList* combo2 = nullptr;
    QPushButton* command1 = nullptr;
    QPushButton* command2 = nullptr;
    QPushButton* command3 = nullptr;
    QPushButton* command4 = nullptr;
    QCheckBox* check1 = nullptr;
    ColourSwatch* pictureColor0 = nullptr;
    ColourSwatch* pictureColor2 = nullptr;
    // True only for the duration of close(), so closeEvent can tell a logic-driven close from the
    // user's close button.
    bool closingFromLogic = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // Closed by its own close button: as cancel.
        if (!closingFromLogic && events != nullptr) {
            events->Form_Unload();
        }
        // Accepting hides the widget; it is not deleted, so the same window can be shown again.
        event->accept();
    }
};

// The window exists from construction but stays hidden until show().
QtOptionsDialog::QtOptionsDialog() : window_(std::make_unique<Window>()) {}

QtOptionsDialog::~QtOptionsDialog() = default;

// The lambdas keep only a reference to events, which must therefore outlive the window; using the
// window as connection context ends the connections when it is destroyed. Combo1 reports no
// drop-down, and swatches report the indices 0 and 2.
void QtOptionsDialog::attach(lumeno::OptionsEvents& events)
{
    Window& w = *window_;
    w.events = &events;
    QObject::connect(w.command1, &QPushButton::clicked, &w, [&events] { events.Command1_Click(); });
    QObject::connect(w.command2, &QPushButton::clicked, &w, [&events] { events.Command2_Click(); });
    QObject::connect(w.command3, &QPushButton::clicked, &w, [&events] { events.Command3_Click(); });
    QObject::connect(w.command4, &QPushButton::clicked, &w, [&events] { events.Command4_Click(); });
    w.combo2->onDropDown = [&events] { events.Combo2_DropDown(); };
    w.pictureColor0->onClick = [&events] { events.PictureColor_Click(0); };
    w.pictureColor2->onClick = [&events] { events.PictureColor_Click(2); };
}

void QtOptionsDialog::setCheck1(int value)
{
    // Any non-zero value counts as checked.
    window_->check1->setChecked(value != 0);
}

int QtOptionsDialog::check1() const
{
    return window_->check1->isChecked() ? 1 : 0;
}

void QtOptionsDialog::setListItems(lumeno::OptionsList list, const std::vector<std::string>& items)
{
    // Any list other than Combo1 goes to combo2.
    QComboBox* combo = list == lumeno::OptionsList::Combo1 ? window_->combo1 : window_->combo2;
    combo->clear();
    for (const std::string& item : items) {
        combo->addItem(QString::fromStdString(item));
    }
}

void QtOptionsDialog::setListText(lumeno::OptionsList list, const std::string& text)
{
    QComboBox* combo = list == lumeno::OptionsList::Combo1 ? window_->combo1 : window_->combo2;
    // findText returns -1 when no item matches exactly, so an unknown text clears the selection
    // instead of keeping the old one.
    combo->setCurrentIndex(combo->findText(QString::fromStdString(text), Qt::MatchExactly));
}

std::string QtOptionsDialog::listText(lumeno::OptionsList list) const
{
    const QComboBox* combo = list == lumeno::OptionsList::Combo1 ? window_->combo1 : window_->combo2;
    // Empty when nothing is selected.
    return combo->currentText().toStdString();
}

// Index 0 is the font-colour swatch; any other index goes to the background swatch.
void QtOptionsDialog::setSwatchColour(int index, std::uint32_t colour)
{
    (index == 0 ? window_->pictureColor0 : window_->pictureColor2)->setColour(colour);
}

std::uint32_t QtOptionsDialog::swatchColour(int index) const
{
    return (index == 0 ? window_->pictureColor0 : window_->pictureColor2)->colour;
}

void QtOptionsDialog::show()
{
    // raise and activate bring an already visible window forward, which is why bringToFront can
    // simply call show.
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void QtOptionsDialog::bringToFront()
{
    show();
}

void QtOptionsDialog::close()
{
    // QWidget::close calls closeEvent before it returns, so the flag is set for exactly that call
    // and then reset, and a later close by the user still reports Form_Unload.
    window_->closingFromLogic = true;
    window_->close();
    window_->closingFromLogic = false;
}

} // namespace lumeno::qt
