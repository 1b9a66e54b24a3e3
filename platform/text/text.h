// The device's text interface: fonts, drawing text and measuring it.
//
// Face names map to free fonts ("Arial" -> Liberation Sans, "Times New Roman" -> Liberation
// Serif, "Tahoma" -> the Tahoma of fonts-wine, "Verdana" -> DejaVu Sans, "MS Gothic" ->
// IPAGothic). A character the face lacks is drawn from the Japanese font at the same size.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

// Qualities: ANTIALIASED_QUALITY renders grey levels, every other quality two colours.
inline constexpr BYTE DEFAULT_QUALITY = 0;
inline constexpr BYTE DRAFT_QUALITY = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
inline constexpr BYTE NONANTIALIASED_QUALITY = 3;
inline constexpr BYTE ANTIALIASED_QUALITY = 4;

// Character sets (recorded, not used for matching).
inline constexpr BYTE ANSI_CHARSET = 0;
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// ExtTextOutW options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// DrawTextW formats.
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_EXTERNALLEADING = 0x0200;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

inline constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

using FONTENUMPROCW = int(CALLBACK*)(const LOGFONTW* font, const TEXTMETRICW* metrics,
                                     DWORD fontType, LPARAM lParam);

HFONT CreateFontIndirectW(const LOGFONTW* description);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);

// (x, y) is the top left of the text cell. With ETO_OPAQUE the rectangle is filled with the
// background colour first; with ETO_CLIPPED the text is clipped to it. lpDx (advances) may be
// null. In OPAQUE background mode the text cell is filled with the background colour.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* lpDx);
// count -1: the text ends at its terminating zero. Returns the text's height (with DT_VCENTER or
// DT_BOTTOM: from rect's top to the bottom of the drawn text), 0 on failure.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// With fit non-null: *fit is the number of characters whose extent is at most maxExtent, and
// partialExtents (if non-null) receives the extent up to and including each of those; with fit
// null it receives the extents of all characters.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit,
                           LPINT partialExtents, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);

// Calls back once per mapped face whose font file exists (with a family name: only for that
// face), until the callback returns 0. Returns the last callback result (1 when nothing was
// listed).
int EnumFontFamiliesW(HDC hdc, LPCWSTR family, FONTENUMPROCW callback, LPARAM lParam);

// Device-level: hides a mapped face, as if its font were not installed: EnumFontFamiliesW no
// longer lists it and fonts asking for it get the default face.
void deviceHideFont(LPCWSTR faceName);
