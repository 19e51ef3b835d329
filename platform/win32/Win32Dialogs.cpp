#include "Win32Dialogs.h"

#include "WideText.h"
#include "Win32Application.h"
#include "Win32Twips.h"

#include <cmath>
#include <vector>

#include <windows.h>
// After windows.h.
#include <commdlg.h>

namespace platform::win32 {
namespace {

// Long paths fit; the dialog reports a short buffer as a failure, not by cutting the name.
constexpr std::size_t kFileNameCapacity = 32768;

// comdlg32 is loaded at the first dialog rather than at every start: most runs show the sign and end, and
// the library is the largest part of what lumeno.exe would otherwise load before its window appears.
template <typename Function>
Function commonDialog(const char* name)
{
    static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
    if (library == nullptr) {
        return nullptr;
    }
    // Through a plain function pointer type: GetProcAddress's own type has no parameters.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

} // namespace

std::wstring toFilterList(const std::string& filter)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string::npos ? filter.size() : bar;
        parts.push_back(widen(filter.substr(start, end - start)));
        start = end + 1;
    }
    std::wstring list;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        list += parts[i];
        list += L'\0';
        list += parts[i + 1];
        list += L'\0';
    }
    list += L'\0';
    return list;
}

std::string Win32FileOpenDialog::showOpen(const FileOpenRequest& request)
{
    const std::wstring filter = toFilterList(request.filter);
    const std::wstring title = widen(request.title);
    const std::wstring folder = widePath(request.initialDirectory);
    std::vector<wchar_t> fileName(kFileNameCapacity, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = nullptr;
    dialog.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.Flags = request.flags;
    const auto getOpenFileName = commonDialog<decltype(&GetOpenFileNameW)>("GetOpenFileNameW");
    if (getOpenFileName == nullptr || getOpenFileName(&dialog) == FALSE) {
        return {}; // cancelled
    }
    return narrow(fileName.data());
}

std::uint32_t Win32ColorDialog::showColor(std::uint32_t initial, std::uint32_t flags)
{
    // The custom colours the user mixes stay for the next opening, as long as the program runs.
    static COLORREF customColours[16] = {};
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = nullptr;
    dialog.rgbResult = colorRefOf(initial);
    dialog.lpCustColors = customColours;
    dialog.Flags = flags;
    const auto chooseColor = commonDialog<decltype(&ChooseColorW)>("ChooseColorW");
    if (chooseColor == nullptr || chooseColor(&dialog) == FALSE) {
        return initial;
    }
    return dialog.rgbResult & 0x00FFFFFFu;
}

FontChoice Win32FontDialog::showFont(const FontChoice& initial, std::uint32_t flags)
{
    const TwipsScale scale = screenTwipsScale();
    LOGFONTW font{};
    font.lfHeight = fontHeight(scale, initial.size);
    font.lfWeight = initial.bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = initial.italic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = widen(initial.name);
    lstrcpynW(font.lfFaceName, name.c_str(), LF_FACESIZE);

    CHOOSEFONTW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = nullptr;
    dialog.lpLogFont = &font;
    dialog.Flags = flags | CF_INITTOLOGFONTSTRUCT;
    const auto chooseFont = commonDialog<decltype(&ChooseFontW)>("ChooseFontW");
    if (chooseFont == nullptr || chooseFont(&dialog) == FALSE) {
        return initial;
    }
    const float points = dialog.iPointSize > 0
                             ? static_cast<float>(dialog.iPointSize) / 10.0f
                             : static_cast<float>(scale.pixelsToPoints(std::abs(font.lfHeight)));
    return {narrow(font.lfFaceName), points, font.lfWeight >= FW_SEMIBOLD, font.lfItalic != 0};
}

} // namespace platform::win32
