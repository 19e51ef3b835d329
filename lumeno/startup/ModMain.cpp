#include "ModMain.h"

#include "lumeno/calendar/DatabaseConnectionString.h"
#include "platform/SystemPath.h"

#include <exception>
#include <future>
#include <new>
#include <stdexcept>
#include <utility>

namespace lumeno {
namespace {

constexpr const char* kDatabaseQuestionEnglish = "Cant find Database file >> Velmora.mdb";
constexpr const char* kDatabaseQuestionArabic = "تعذر وجود قاعدة البيانات، ";
constexpr const char* kSearchQuestionEnglish = "Do you want to search by yourself?";
constexpr const char* kSearchQuestionArabic = "هل تريد البحث عنها بنفسك ؟";
constexpr const char* kQuestionTitleEnglish = "Database location error!";
constexpr const char* kQuestionTitleArabic = "خطأ...";
constexpr const char* kDialogTitleEnglish = "Search for Database file";
constexpr const char* kDialogTitleArabic = "البحث عن قاعدة البيانات";
constexpr const char* kDatabaseFilter = "Velmora Database (Velmora.mdb) |Velmora.mdb";
constexpr const char* kProgramTitle = "lumeno";
constexpr const char* kLineBreakInPathEnglish =
    "The path of the chosen file holds a line break, which lumeno.ini cannot keep. Move the file to "
    "another folder.";
constexpr const char* kLineBreakInPathArabic =
    "مسار الملف المختار فيه فاصل أسطر لا يمكن حفظه في lumeno.ini. انقل الملف إلى مجلد آخر.";

// What the description box says for an exception that is no platform::Failure: a plain word for memory
// that ran out (a library's own text would mean nothing to the user), else what the exception says.
std::string describeUnexpected(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
        dynamic_cast<const std::length_error*>(&error) != nullptr) {
        return "Out of memory";
    }
    return error.what();
}

bool meansDatabaseMissing(std::uint32_t status)
{
    return status == platform::status::kAuthenticationFailed || status == platform::status::kGeneralFailure;
}

} // namespace

ModMain::ModMain(StartupEnvironment environment) : env_(std::move(environment)) {}

void ModMain::Main()
{
    // Before the settings are read: a read may write them, and the running sign saves its own.
    if (env_.instances != nullptr) {
        const std::string settingsFile = env_.ini.settingsFilePath();
        if (!env_.instances->claim(settingsFile)) {
            (void)env_.instances->askHolderToFront(settingsFile);
            env_.program.endNow();
        }
    }
    try {
        env_.ini.ReadSettings();
        // Nothing else touches the connection until the open is done.
        std::future<void> opening =
            std::async(std::launch::async, [this] { connect(env_.settings.DatabasePath); });
        if (env_.startWindowSystem) {
            env_.startWindowSystem();
        }
        opening.get(); // a failure of the open arrives here
    } catch (const platform::Failure& failure) {
        handleFailure(failure);
    } catch (const std::exception& error) {
        showAndEnd(describeUnexpected(error));
    }
    // After a located database, start-up resumes here, still guarded.
    for (;;) {
        try {
            env_.showSignWindow();
            env_.program.setHelpFile(platform::joinedPath(env_.program.programFolder(), "/help/velmora.chm"));
            if (env_.instances != nullptr && env_.bringSignToFront) {
                env_.instances->whenAskedToFront(env_.bringSignToFront);
            }
            return;
        } catch (const platform::Failure& failure) {
            handleFailure(failure);
        } catch (const std::exception& error) {
            showAndEnd(describeUnexpected(error));
        }
    }
}

// One open per password: the shared sample and a user's own database each open with their own.
void ModMain::connect(const std::string& databasePath)
{
    const std::vector<platform::FoundSecret> none(1);
    const std::vector<platform::FoundSecret>& passwords =
        env_.databasePasswords.empty() ? none : env_.databasePasswords;
    for (std::size_t i = 0;; ++i) {
        env_.DatabaseConnection.setConnectionString(
            DatabaseConnectionString(databasePath, passwords[i].secret));
        try {
            env_.DatabaseConnection.open();
            return;
        } catch (const platform::Failure& failure) {
            if (failure.status() != platform::status::kAuthenticationFailed || i + 1 == passwords.size()) {
                throw;
            }
        }
    }
}

// Returns only when start-up can go on with an open connection.
void ModMain::handleFailure(const platform::Failure& failure)
{
    if (meansDatabaseMissing(failure.status())) {
        // The question cannot tell a wrong password from a missing file; this line can.
        if (env_.report) {
            env_.report("the database \"" + env_.settings.DatabasePath +
                        "\" cannot be used: " + failure.description());
        }
        locateDatabase();
        return;
    }
    showAndEnd(failure.description());
}

void ModMain::showAndEnd(const std::string& description)
{
    env_.messages.show(description, kProgramTitle, platform::MessageButtons::Ok, platform::MessageIcon::None);
    env_.program.endNow();
}

void ModMain::locateDatabase()
{
    const std::string title = english() ? kQuestionTitleEnglish : kQuestionTitleArabic;
    const std::string search = english() ? kSearchQuestionEnglish : kSearchQuestionArabic;
    std::string question =
        std::string(english() ? kDatabaseQuestionEnglish : kDatabaseQuestionArabic) + "\r\n" + search;

    for (;;) {
        if (env_.messages.show(question, title, platform::MessageButtons::OkCancel,
                               platform::MessageIcon::Question) != platform::MessageAnswer::Ok) {
            env_.program.endNow();
        }
        const std::string chosen = env_.CommonDialog1.showOpen(
            {english() ? kDialogTitleEnglish : kDialogTitleArabic, kDatabaseFilter,
             env_.program.programFolder(),
             platform::open_flags::kExplorer | platform::open_flags::kFileMustExist |
                 platform::open_flags::kPathMustExist | platform::open_flags::kHideReadOnly});
        if (chosen.empty()) {
            env_.program.endNow();
        }
        // lumeno.ini holds one value a line: such a path could not be stored for the next start.
        if (chosen.find_first_of("\r\n") != std::string::npos) {
            question =
                std::string(english() ? kLineBreakInPathEnglish : kLineBreakInPathArabic) + "\r\n" + search;
            continue;
        }
        try {
            // A failure while the sign window loads finds the connection open; the chosen file replaces it.
            if (env_.DatabaseConnection.isOpen()) {
                env_.DatabaseConnection.close();
            }
            connect(chosen);
        } catch (const platform::Failure& failure) {
            // Nothing is stored for a file that does not open: say why and let the user choose again.
            question = failure.description() + "\r\n" + search;
            continue;
        } catch (const std::exception& error) {
            showAndEnd(describeUnexpected(error));
        }
        env_.settings.DatabasePath = chosen;
        env_.ini.WriteSettings();
        return;
    }
}

} // namespace lumeno
