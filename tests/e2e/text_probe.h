#pragma once

#include <windows.h>

// What text_probe.dll's measureControlText reads and writes, in the memory of the process that
// owns the control: the control's text measured with the control's own font, selected into the
// control's own device context. The caller fills in the first three fields, the probe the rest.
struct TextProbe {
    HWND control;
    // DrawTextW's flags for the text. With DT_SINGLELINE the text is one line, measured by
    // GetTextExtentPoint32W without its mnemonic's '&' (unless DT_NOPREFIX); otherwise DrawTextW
    // measures it with DT_CALCRECT, wrapped at `wrapWidth` pixels where DT_WORDBREAK says so.
    UINT format;
    LONG wrapWidth;

    // False when the control is gone.
    BOOL measured;
    // The text's width and height in pixels.
    SIZE extent;
    // The font's line height, the blank room for accents at its top, and the width of '0'.
    LONG lineHeight;
    LONG internalLeading;
    LONG zeroWidth;
    // The control's DPI.
    UINT dpi;
    // An edit control's margins left and right of its text; zero for other controls.
    LONG leftMargin;
    LONG rightMargin;
    // The text as the control holds it, cut to fit, and the font's face.
    WCHAR text[512];
    WCHAR fontFace[LF_FACESIZE];
};
