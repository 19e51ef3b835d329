/*
 * Decides where the program keeps its settings, data and password files. currentProgramLocations
 * takes the executable's folder and probes it with folderTakesNewFiles. Only when the probe fails
 * does it ask for the roaming application data folder. programLocations turns these facts into a
 * ProgramLocations without touching the disk, so it can be tested with made-up paths.
 * makePrivateFolders creates a folder and any missing parents, one level at a time.
 */
#include "Win32ProgramLocations.h"

#include "WideText.h"
#include "Win32ProgramServices.h"
#include "platform/SystemPath.h"

#include <string>

#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

namespace platform::win32 {
namespace {

// A folder in the system's own form, without a trailing separator.
std::string inSystemForm(std::string path)
{
    // Forward slashes become kPathSeparator.
    for (char& c : path) {
        if (c == '/') {
            c = kPathSeparator;
        }
    }
    // Trailing separators are dropped, but at least one character is kept. For example,
    // "C:/Users/ana/AppData/Roaming/" becomes "C:\Users\ana\AppData\Roaming" before "/lumeno" is
    // joined on.
    while (path.size() > 1 && path.back() == kPathSeparator) {
        path.pop_back();
    }
    return path;
}

} // namespace

ProgramLocations programLocations(const std::string& executableFolder, bool folderTakesNewFiles,
                                  const std::string& applicationDataFolder)
{
    // The password file beside the program is listed in both cases: alone when portable, last when
    // installed.
    const std::string besideProgram = joinedPath(executableFolder, "/lumeno.password");
    if (folderTakesNewFiles) {
        // Portable: not installed, and settings and data both live in the executable's folder.
        return {false, executableFolder, executableFolder, {besideProgram}};
    }
    // Installed: data stays beside the program, and the settings folder stays empty until an
    // application data folder is known.
    ProgramLocations locations{true, std::string(), executableFolder, {}};
    // Without an application data folder, only the password file beside the program is listed.
    if (!applicationDataFolder.empty()) {
        locations.settingsFolder = joinedPath(inSystemForm(applicationDataFolder), "/lumeno");
        locations.passwordFiles.push_back(joinedPath(locations.settingsFolder, "/lumeno.password"));
    }
    locations.passwordFiles.push_back(besideProgram);
    return locations;
}

bool folderTakesNewFiles(const std::string& folder)
{
    // The process ID in the name keeps two running copies from probing with the same file.
    const std::wstring base =
        widePath(folder) + L"\\lumeno-write-test-" + std::to_wstring(GetCurrentProcessId()) + L"-";
    // Another name when a file of that name is left over from an earlier run.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // For example, "...\lumeno-write-test-1234-0.tmp", then "-1" and so on up to "-7". When
        // all eight names are taken, the result is false.
        const std::wstring probe = base + std::to_wstring(attempt) + L".tmp";
        // CREATE_NEW fails rather than open a file that already exists, so a leftover file is
        // never written over.
        const HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            // A folder where files can be made but not deleted cannot take lumeno.ini's replacements.
            return DeleteFileW(probe.c_str()) != 0;
        }
        // Any other failure, such as access denied or a missing folder, means the folder does not
        // take new files.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    return false;
}

std::string applicationDataFolder()
{
    // Only an installed copy asks, so shell32 and ole32 are loaded then, not at every start.
    using GetKnownFolderPath = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using FreeTaskMemory = void(WINAPI*)(LPVOID);
    // Each library is loaded and freed on its own, so one that fails to load still lets the other
    // be released below.
    const HMODULE shell = LoadLibraryW(L"shell32.dll");
    const HMODULE ole = LoadLibraryW(L"ole32.dll");
    const auto getKnownFolderPath =
        shell != nullptr ? reinterpret_cast<GetKnownFolderPath>(
                               reinterpret_cast<void (*)()>(GetProcAddress(shell, "SHGetKnownFolderPath")))
                         : nullptr;
    const auto freeTaskMemory = ole != nullptr
                                    ? reinterpret_cast<FreeTaskMemory>(
                                          reinterpret_cast<void (*)()>(GetProcAddress(ole, "CoTaskMemFree")))
                                    : nullptr;
    std::string folder;
    PWSTR known = nullptr;
    if (getKnownFolderPath != nullptr && freeTaskMemory != nullptr) {
        // The path is kept only when the call returns S_OK with a non-null string, and is
        // converted to the system's form.
        if (getKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK && known != nullptr) {
            folder = inSystemForm(narrow(known));
        }
        // The result is freed whenever both functions were found, whether or not the call
        // succeeded. CoTaskMemFree accepts a null pointer.
        freeTaskMemory(known);
    }
    if (ole != nullptr) {
        FreeLibrary(ole);
    }
    if (shell != nullptr) {
        FreeLibrary(shell);
    }
    return folder;
}

} // namespace platform::win32

namespace platform {

ProgramLocations currentProgramLocations()
{
    const std::string folder = win32::executableFolder();
    // A portable program never asks for the application data folder, so shell32 and ole32 are not
    // loaded.
    const bool portable = win32::folderTakesNewFiles(folder);
    return win32::programLocations(folder, portable,
                                   portable ? std::string() : win32::applicationDataFolder());
}

bool makePrivateFolders(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    const std::wstring wide = win32::widePath(folder);
    // An existing path counts as success only when it is a directory. A file of that name fails.
    if (const DWORD attributes = GetFileAttributesW(wide.c_str()); attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    const std::size_t slash = folder.find_last_of("/\\");
    // Parents are made first. For "C:\a\b" with neither folder present, "C:\a" is made, then
    // "C:\a\b". The check slash > 0 stops the recursion at a leading separator.
    if (slash != std::string::npos && slash > 0 && !makePrivateFolders(folder.substr(0, slash))) {
        return false;
    }
    // ERROR_ALREADY_EXISTS also covers a folder made by someone else between the attribute check
    // and this call.
    return CreateDirectoryW(wide.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace platform
