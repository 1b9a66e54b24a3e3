// What the widget library's controls share: its colours, its way of making fonts, the ruled
// ground, styled text, fitting a text to a width with "..", and the click sounds.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

// Colours (0x00BBGGRR).
inline constexpr COLORREF kNavy = 0x800000;        // ordinary text of every control
inline constexpr COLORREF kBlue = 0xC00000;        // pressed button text, history list frame
inline constexpr COLORREF kBrightBlue = 0xFF0000;  // text typed into the search box
inline constexpr COLORREF kDarkLineGrey =
    0xDCDCDC;  // lines of the dark ruled ground, disabled styled text
inline constexpr COLORREF kPaleLineGrey = 0xF0F0F0;  // lines of the pale ruled ground
inline constexpr COLORREF kSilver = 0xC0C0C0;        // search box border, text shadow, style 9
inline constexpr COLORREF kDisabledButtonGrey = 0xE1E1E1;
inline constexpr COLORREF kWhite = 0xFFFFFF;

// Sounds played by the controls (files res/<number>.wav under the program's directory).
inline constexpr int kSoundBoxOpens = 0;
inline constexpr int kSoundPenDown = 2;
inline constexpr int kSoundPenUp = 6;

// A font as the library makes them: every LOGFONTW field 0 but these; lfHeight is -pixelHeight,
// so pixelHeight is the character height. A null face leaves the face to the platform.
HFONT createLibraryFont(LPCWSTR face, int pixelHeight, bool bold, BYTE quality = 0,
                        BYTE charSet = 0);

// White with a 1-pixel line on every second row from y down to y + height inclusive (so the last
// line may lie one row below the rectangle); lines 0xDCDCDC when dark, else 0xF0F0F0.
void fillLinedBackground(HDC dc, int x, int y, int width, int height, bool dark);

// Draws text in one of the library's twelve styles (0 Verdana, 1 Times New Roman, 2 Tahoma bold
// with a grey shadow, 3 Tahoma, 4 Tahoma bold, 5-8 the platform's face, 9 silver Arial,
// 10 Verdana bold, 11 Times New Roman bold; others as 5), navy when enabled, light grey when not.
void drawStyledText(HDC dc, int x, int y, LPCWSTR text, int height, int style, bool enabled);

// The size (width and height) of the first count units of text with the font selected in dc;
// the one way the library measures text.
SIZE textExtent(HDC dc, LPCWSTR text, int count);
// The width of the first count units of text with the font selected in dc.
int textWidth(HDC dc, LPCWSTR text, int count);

// Shortens text in place to fit maxWidth with the font selected in dc, ending it with "..".
// Returns 1 when the text was shortened, 0 when it was left as it was.
int fitTextWithDots(HDC dc, int maxWidth, LPWSTR text);

// Starts playing the click sound res/<soundNumber>.wav under the program's directory and returns
// at once (the file is not checked; a missing one is the platform's business).
void playSound(int soundNumber);

}  // namespace qvdict::widgets
