#pragma once

#include "lumeno/settings/ModIni.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Failure.h"
#include "platform/ProgramLocations.h"
#include "platform/ProgramServices.h"
#include "platform/SingleInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace lumeno {

struct StartupEnvironment
{
    ModIni& ini;
    Settings& settings;
    platform::Connection& DatabaseConnection;
    // The readable password files in lookup order, never shown: a database opens with the first it
    // accepts. None means it is opened without a password.
    std::vector<platform::FoundSecret> databasePasswords;
    // Shows the sign window; loading it looks up the day's sign and may throw platform::Failure.
    std::function<void()> showSignWindow;
    platform::MessageBoxService& messages;
    platform::FileOpenDialog& CommonDialog1;
    platform::ProgramServices& program;
    // Starts the window system; run while the database opens, whose key derivation takes a while.
    std::function<void()> startWindowSystem = {};
    // One line for a caller that reads stderr: why the database does not open, before the question.
    std::function<void(const std::string&)> report = {};
    // One sign per lumeno.ini: a later start brings this one's window to the front and ends.
    platform::SingleInstance* instances = nullptr;
    std::function<void()> bringSignToFront = {};
};

// The start-up of lumeno: the claim on lumeno.ini, settings, database, sign window, help file. A database
// that cannot be opened leads to asking the user for the file; any other failure, or any other exception out
// of the database or the sign lookup, is shown and ends the program.
class ModMain
{
public:
    explicit ModMain(StartupEnvironment environment);

    // Returns once the sign window is up; ends the process when start-up cannot go on.
    void Main();

private:
    void handleFailure(const platform::Failure& failure);
    void showAndEnd(const std::string& description);
    void locateDatabase();
    void connect(const std::string& databasePath);
    bool english() const { return env_.settings.Language == 0; }

    StartupEnvironment env_;
};

} // namespace lumeno
