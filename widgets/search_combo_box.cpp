#include "widgets/search_combo_box.h"

#include <string>

#include "widgets/drawing_helpers.h"
#include "widgets/search_combo_box_private.h"
#include "widgets/search_history_list.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kBoxClassName[] = u"ComboBox";

// Class-wide, made at registration and kept until the process ends.
HWND listOwner = nullptr;  // the main window
HDC arrowCells = nullptr;  // bitmap 7200 selected into a memory DC

// The edit inside the box: at (1, 2), leaving room for the arrow at the right.
constexpr int kEditLeft = 1;
constexpr int kEditTop = 2;
constexpr int kEditRightRoom = 19;
constexpr int kEditBottomRoom = 4;
constexpr int kEditLeftMargin = 3;
// Font heights below this get 2 pixels more.
constexpr int kSmallFontHeight = 15;
// Where the arrow cell is drawn: width - 17, 4.
constexpr int kArrowRightOffset = 17;
constexpr int kArrowTop = 4;

constexpr UINT kPasteCommand = 1;

SearchComboBox* boxOfId(HWND window) {
  return reinterpret_cast<SearchComboBox*>(GetWindowLongW(window, GWL_ID));
}
SearchComboBox* boxOfUserData(HWND window) {
  return reinterpret_cast<SearchComboBox*>(GetWindowLongW(window, GWL_USERDATA));
}

void invalidateBox(SearchComboBox* box) { InvalidateRect(box->boxWindow, nullptr, FALSE); }

void paintBox(HWND window, SearchComboBox* box) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HPEN border = CreatePen(PS_SOLID, 1, kSilver);
  SelectObject(dc, border);
  Rectangle(dc, 0, 0, box->width, box->height);  // filled with the DC's white brush
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(border);
  BitBlt(dc, box->width - kArrowRightOffset, kArrowTop, kSearchBoxArrowWidth, kSearchBoxArrowHeight,
         arrowCells, box->arrowState * kSearchBoxArrowWidth, 0, SRCCOPY);
  EndPaint(window, &paint);
}

LRESULT CALLBACK searchComboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      SearchComboBox* box = boxOfId(window);
      if (box == nullptr) break;
      paintBox(window, box);
      return 0;
    }
    case WM_COMMAND: {
      SearchComboBox* box = boxOfId(window);
      if (box != nullptr && HIWORD(wParam) == EN_UPDATE) {
        box->textLength = GetWindowTextLengthW(box->editWindow);
        if (box->textChanged != nullptr) box->textChanged(&box->textLength);
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
      SetTextColor(reinterpret_cast<HDC>(wParam), kBrightBlue);
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    case WM_LBUTTONDOWN: {
      SearchComboBox* box = boxOfUserData(window);
      if (box == nullptr) break;
      if (box->arrowState != kArrowPressed) {
        box->arrowState = kArrowPressed;
        invalidateBox(box);
      }
      if (box->listWindow == nullptr) openHistoryList(box, listOwner);
      return 0;
    }
    case WM_LBUTTONUP: {
      SearchComboBox* box = boxOfUserData(window);
      if (box == nullptr) break;
      if (box->arrowState == kArrowPressed) {
        box->arrowState = kArrowReleased;
        invalidateBox(box);
        if (box->listWindow != nullptr) closeHistoryList(box);
      }
      return 0;
    }
    case WM_MOUSEMOVE: return 0;
    case WM_SETFOCUS: {
      SearchComboBox* box = boxOfId(window);
      if (box != nullptr) SetFocus(box->editWindow);
      return 0;
    }
    case WM_NCDESTROY: {
      // The window's last message (the edit went before it): the list, the font and the record
      // go with it.
      SearchComboBox* box = boxOfId(window);
      if (box == nullptr) break;
      SetWindowLongW(window, GWL_ID, 0);
      SetWindowLongW(window, GWL_USERDATA, 0);
      if (box->listWindow != nullptr) DestroyWindow(box->listWindow);
      DeleteObject(box->editFont);
      delete box;
      break;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The tap-and-hold menu: one item, "Paste", greyed when the clipboard holds no text. Pasting
// replaces the selection and puts the caret at the end; dismissing selects the whole text.
// False when the clipboard could not be opened (no menu was shown).
bool showPasteMenu(SearchComboBox* box, int tapX, int tapY) {
  HMENU menu = CreatePopupMenu();
  if (!OpenClipboard(box->editWindow)) {
    DestroyMenu(menu);
    return false;
  }
  auto clipboardText = static_cast<LPCWSTR>(GetClipboardData(CF_UNICODETEXT));
  if (clipboardText != nullptr) {
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING, kPasteCommand, u"Paste");
  } else {
    InsertMenuW(menu, static_cast<UINT>(-1), MF_BYPOSITION | MF_STRING | MF_GRAYED, 0, u"Paste");
  }
  const BOOL command =
      TrackPopupMenuEx(menu, TPM_RETURNCMD, box->x + tapX, box->y + tapY, box->editWindow, nullptr);
  if (command == static_cast<BOOL>(kPasteCommand) && clipboardText != nullptr) {
    SendMessageW(box->editWindow, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(clipboardText));
    const int length = GetWindowTextLengthW(box->editWindow);
    SendMessageW(box->editWindow, EM_SETSEL, length, length);
  } else {
    SendMessageW(box->editWindow, EM_SETSEL, 0, -1);
  }
  CloseClipboard();
  DestroyMenu(menu);
  return true;
}

// The desktop's middle click: the text selected in any program goes in where the pointer is, as
// one line (line breaks become blanks, other control characters are dropped).
void pasteSelectionAt(SearchComboBox* box, LPARAM clientPoint) {
  std::u16string selected;
  if (!readPrimarySelectionText(selected) || selected.empty()) return;
  std::u16string line;
  for (char16_t unit : selected) {
    if (unit == u'\n' || unit == u'\r' || unit == u'\t') {
      line += u' ';
    } else if (unit >= 0x20 && unit != 0x7F) {
      line += unit;
    }
  }
  closeHistoryList(box);
  if (GetFocus() != box->editWindow) SetFocus(box->editWindow);
  const LRESULT at = SendMessageW(box->editWindow, EM_CHARFROMPOS, 0, clientPoint);
  const int position = LOWORD(at);
  SendMessageW(box->editWindow, EM_SETSEL, position, position);
  SendMessageW(box->editWindow, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
}

// The edit's own procedure, subclassed: a tap-and-hold opens the paste menu, a plain tap closes
// the history list, Enter asks the owner for a search, a middle click pastes the selection.
LRESULT CALLBACK searchEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SearchComboBox* box = boxOfId(window);
  if (box == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int tapX = GET_X_LPARAM(lParam);
      const int tapY = GET_Y_LPARAM(lParam);
      SHRGINFO gesture{sizeof(SHRGINFO), window, POINT{tapX, tapY},
                       SHRG_RETURNCMD | SHRG_NOANIMATION};
      if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) {
        // The menu takes the pen-up of this press; handed on afterwards, the press would put the
        // caret back at the tap point. The edit gets the focus it would have taken.
        if (GetFocus() != window) SetFocus(window);
        if (showPasteMenu(box, tapX, tapY)) return 0;
      } else {
        closeHistoryList(box);
      }
      break;
    }
    case WM_KEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_TAB) && box->focusBelow != nullptr &&
          IsWindowEnabled(box->focusBelow) && IsWindowVisible(box->focusBelow)) {
        closeHistoryList(box);
        SetFocus(box->focusBelow);
        // An empty list keeps no focus: it stays in the edit.
        const HWND focus = GetFocus();
        if (focus != box->focusBelow && !IsChild(box->focusBelow, focus)) SetFocus(window);
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        closeHistoryList(box);
        SetWindowTextW(window, u"");
        return 0;
      }
      if (wParam == VK_RETURN) {
        const LRESULT result =
            CallWindowProcW(box->previousEditProc, window, message, wParam, lParam);
        if (box->searchRequested != nullptr) box->searchRequested();
        return result;
      }
      break;
    case WM_CHAR:
      if (wParam == u'\t' || wParam == 0x1B) return 0;  // Tab and Escape type nothing
      break;
    case WM_MBUTTONDOWN: return 0;
    case WM_MBUTTONUP: pasteSelectionAt(box, lParam); return 0;
    default: break;
  }
  return CallWindowProcW(box->previousEditProc, window, message, wParam, lParam);
}

}  // namespace

void registerSearchComboBoxClasses(HWND mainWindow, HMODULE resourceModule) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = searchComboBoxProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kBoxClassName;
  RegisterClassW(&windowClass);
  windowClass.lpfnWndProc = historyListProc;
  windowClass.lpszClassName = kHistoryListClassName;
  RegisterClassW(&windowClass);

  listOwner = mainWindow;
  auto arrows = static_cast<HBITMAP>(
      LoadImageW(resourceModule, MAKEINTRESOURCEW(kSearchBoxArrowBitmap), IMAGE_BITMAP, 0, 0, 0));
  HDC mainDC = GetDC(mainWindow);
  arrowCells = CreateCompatibleDC(mainDC);
  ReleaseDC(mainWindow, mainDC);
  SelectObject(arrowCells, arrows);
}

SearchComboBox* createSearchComboBox(HWND parent, int x, int y, int width, int height,
                                     int fontHeight, DWORD extraEditStyles,
                                     TextChangedCallback textChanged,
                                     SearchRequestedCallback searchRequested) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  auto* box = new SearchComboBox{};
  box->x = x;
  box->y = y;
  box->width = width;
  box->height = height == 0 ? fontHeight + 8 : height;

  box->boxWindow =
      CreateWindowExW(0, kBoxClassName, u"", WS_CHILD | WS_VISIBLE, x, y, box->width, box->height,
                      parent, reinterpret_cast<HMENU>(box), instance, nullptr);
  SetWindowLongW(box->boxWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(box));

  box->editWindow =
      CreateWindowExW(0, WC_EDITW, u"", WS_CHILD | WS_VISIBLE | extraEditStyles, kEditLeft,
                      kEditTop, box->width - kEditRightRoom, box->height - kEditBottomRoom,
                      box->boxWindow, reinterpret_cast<HMENU>(box), instance, nullptr);
  SetWindowLongW(box->editWindow, GWL_USERDATA, reinterpret_cast<LONG_PTR>(box));
  box->previousEditProc = reinterpret_cast<WNDPROC>(
      SetWindowLongW(box->editWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(searchEditProc)));

  const int editFontHeight = fontHeight < kSmallFontHeight ? fontHeight + 2 : fontHeight;
  box->editFont =
      createLibraryFont(u"Arial", editFontHeight, true, ANTIALIASED_QUALITY, SHIFTJIS_CHARSET);
  SendMessageW(box->editWindow, WM_SETFONT, reinterpret_cast<WPARAM>(box->editFont), FALSE);
  SendMessageW(box->editWindow, EM_SETMARGINS, EC_LEFTMARGIN, MAKELONG(kEditLeftMargin, 0));

  box->textChanged = textChanged;
  box->searchRequested = searchRequested;
  return box;
}

void setTextLimit(SearchComboBox* box, int limit) { box->textLimit = limit; }

void focusEdit(SearchComboBox* box) { SetFocus(box->editWindow); }

void setText(SearchComboBox* box, LPCWSTR text) {
  closeHistoryList(box);
  SetWindowTextW(box->editWindow, text);
}

void selectAllText(SearchComboBox* box) { SendMessageW(box->editWindow, EM_SETSEL, 0, -1); }

void setFocusBelow(SearchComboBox* box, HWND below) { box->focusBelow = below; }

int getText(SearchComboBox* box, LPWSTR buffer) {
  buffer[0] = 0;
  if (box->textLength == 0) return 0;
  const int limit = box->textLimit == -1 ? kDefaultSearchTextLimit : box->textLimit;
  // Never more than the caller's buffer holds, textLength + 1.
  const int size = limit < box->textLength + 1 ? limit : box->textLength + 1;
  if (size < 1) return 0;
  return GetWindowTextW(box->editWindow, buffer, size);
}

int addToHistory(SearchComboBox* box, LPCWSTR text) {
  // Compared as the history would keep it (texts are cut to kMaxListText characters).
  WCHAR kept[kMaxListText + 1];
  int i = 0;
  for (; i < kMaxListText && text[i] != 0; ++i) kept[i] = text[i];
  kept[i] = 0;
  int index = -1;
  if (box->history.find(kept, &index) != nullptr) return -1;
  box->history.append(kept);
  return 0;
}

int textLengthOf(const SearchComboBox* box) { return box->textLength; }

HWND windowOf(const SearchComboBox* box) { return box->boxWindow; }

}  // namespace qvdict::widgets
