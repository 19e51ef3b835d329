// fontinstaller for Windows: installs the TrueType fonts of the current directory. This file only wires
// the Win32 backends to the logic; each of them calls the system's ANSI functions, as the logic's text is
// in the system's code page.

#include "fontinstaller/FontInstaller.h"
#include "platform/win32/Win32FontResources.h"
#include "platform/win32/Win32InstallerFiles.h"
#include "platform/win32/Win32MessageBoxes.h"
#include "platform/win32/Win32ProfileFiles.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32VersionProbe.h"

#include <windows.h>

// The command line changes nothing.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    using platform::win32::TextForm;
    platform::win32::Win32Registry registry;
    platform::win32::Win32InstallerFiles files;
    platform::win32::Win32ProfileFiles profiles;
    platform::win32::Win32FontResources fontResources;
    platform::win32::Win32MessageBoxService messages(TextForm::Ansi);
    platform::win32::Win32VersionProbe version(TextForm::Ansi);

    fontinstaller::FontInstaller installer({registry, files, profiles, fontResources, messages, version});
    return installer.Run();
}
