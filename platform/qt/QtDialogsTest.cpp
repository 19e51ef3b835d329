#include "QtDialogs.h"

#include "OffscreenApplication.h"
#include "platform/testing/TemporaryFolder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <fstream>

#include <gtest/gtest.h>

namespace platform::qt {
namespace {

TEST(QtNameFilters, KeepTheDescriptionAndListOnlyThePattern)
{
    EXPECT_EQ(toQtNameFilters("Velmora Database (Velmora.mdb) |Velmora.mdb"),
              QStringList{"Velmora Database (Velmora.mdb) (Velmora.mdb)"});
    EXPECT_EQ(toQtNameFilters("Fonts|*.ttf;*.otf|All|*.*"), (QStringList{"Fonts(*.ttf *.otf)", "All(*.*)"}));
}

struct ShownFilters
{
    std::string descriptions; // as the dialog's list of file types reads, one '|' between two
    std::string patterns;     // the names its file list lets through
};

// Opens the dialog on a filter, notes what it shows and cancels it.
ShownFilters showFilters(const std::string& filter, const std::string& folder)
{
    QtFileOpenDialog dialog(offscreenApplication());
    ShownFilters shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (open == nullptr) {
            return;
        }
        const auto* types = open->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QStringList descriptions;
        for (int i = 0; types != nullptr && i < types->count(); ++i) {
            descriptions << types->itemText(i);
        }
        shown.descriptions = descriptions.join(QLatin1Char('|')).toStdString();
        if (const auto* files = open->findChild<QFileSystemModel*>()) {
            shown.patterns = files->nameFilters().join(QLatin1Char('|')).toStdString();
        }
        open->reject();
    });
    look.start(10);
    EXPECT_EQ(dialog.showOpen({"Search for Database file", filter, folder, 0x81804}), "");
    return shown;
}

TEST(QtFileOpenDialogFilters, ShowEachDescriptionOnceAsGiven)
{
    testing::TemporaryFolder folder{"lumeno-file-dialog"};
    const ShownFilters database = showFilters("Velmora Database (Velmora.mdb) |Velmora.mdb", folder.path());
    // Qt trims the trailing space of the description; it shows nowhere anyway.
    EXPECT_EQ(database.descriptions, "Velmora Database (Velmora.mdb)");
    EXPECT_EQ(database.patterns, "Velmora.mdb");

    const ShownFilters fonts = showFilters("Fonts|*.ttf;*.otf|All|*.*", folder.path());
    EXPECT_EQ(fonts.descriptions, "Fonts|All");
    EXPECT_EQ(fonts.patterns, "*.ttf|*.otf");
}

} // namespace
} // namespace platform::qt
