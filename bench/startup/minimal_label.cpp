// The yardstick for lumeno's start: a Qt program that shows one frameless label, with the sign's text in
// the sign's font, and nothing else.

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("٤ كيهك   نص تجريبي لآية اليوم ٤ من شهر كيهك"), nullptr,
                 Qt::Window | Qt::FramelessWindowHint);
    QFont font(QStringLiteral("Simplified Arabic"));
    font.setPointSizeF(12);
    font.setBold(true);
    label.setFont(font); // the sign's font: the same text work as the sign window
    label.setAlignment(Qt::AlignCenter);
    label.show(); // sized to its text, like any label
    return QApplication::exec();
}
