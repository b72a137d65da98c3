// A DLL that a test loads into KesmoraPatcher.exe to measure its controls' texts there: a font,
// like every GDI object, can be selected only in the process that made it.
#include "text_probe.h"

#include <string>

namespace {

// `text` as a control draws it with a mnemonic: each lone '&' hidden, "&&" shown as '&'.
std::wstring withoutMnemonic(const std::wstring& text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && ++i == text.size()) break;
        shown += text[i];
    }
    return shown;
}

bool isEdit(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

// Fills in `parameter`, a TextProbe, for its control; runs as a thread of its own.
extern "C" __declspec(dllexport) DWORD WINAPI measureControlText(void* parameter) {
    TextProbe& probe = *static_cast<TextProbe*>(parameter);
    probe.measured = FALSE;
    if (!IsWindow(probe.control)) return 1;
    GetWindowTextW(probe.control, probe.text, sizeof probe.text / sizeof probe.text[0]);
    const std::wstring text = probe.text;

    HDC dc = GetDC(probe.control);
    // Without a font of its own a control draws with the system font, the DC's own.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(probe.control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    probe.lineHeight = metrics.tmHeight;
    probe.internalLeading = metrics.tmInternalLeading;
    INT zeroWidth = 0;
    GetCharWidth32W(dc, L'0', L'0', &zeroWidth);
    probe.zeroWidth = zeroWidth;
    GetTextFaceW(dc, LF_FACESIZE, probe.fontFace);

    if (probe.format & DT_SINGLELINE) {
        const std::wstring shown = probe.format & DT_NOPREFIX ? text : withoutMnemonic(text);
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &probe.extent);
    } else {
        RECT area{0, 0, probe.wrapWidth, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  probe.format | DT_CALCRECT);
        probe.extent = {area.right - area.left, area.bottom - area.top};
    }
    if (previous) SelectObject(dc, previous);
    ReleaseDC(probe.control, dc);

    probe.dpi = GetDpiForWindow(probe.control);
    probe.leftMargin = probe.rightMargin = 0;
    if (isEdit(probe.control)) {
        const LRESULT margins = SendMessageW(probe.control, EM_GETMARGINS, 0, 0);
        probe.leftMargin = LOWORD(margins);
        probe.rightMargin = HIWORD(margins);
    }
    probe.measured = TRUE;
    return 0;
}
