#include "widgets/label.h"

#include "widgets/drawing_helpers.h"
#include "widgets/label_private.h"

namespace qvdict::widgets {

namespace {

constexpr WCHAR kClassName[] = u"LabelClassWndClass";

// The label font: "Tahoma", normal weight; lfHeight is the label's stored (negative) height.
HFONT createLabelFont(const Label& label, BYTE quality) {
  return createLibraryFont(u"Tahoma", -label.fontHeight, false, quality);
}

// Measures the text with the label font in dc (a DC of the parent or of the label window).
SIZE measure(HDC dc, const Label& label, BYTE quality) {
  HFONT font = createLabelFont(label, quality);
  SelectObject(dc, font);
  const SIZE extent = textExtent(dc, label.text.c_str(), static_cast<int>(label.text.size()));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  return extent;
}

// Draws the ruled ground and the text into the face, which is already width x height.
void renderFace(const Label& label, BYTE quality) {
  HFONT font = createLabelFont(label, quality);
  SelectObject(label.faceContext, font);
  SetBkMode(label.faceContext, TRANSPARENT);
  SetTextColor(label.faceContext, kNavy);
  fillLinedBackground(label.faceContext, 0, 0, label.width, label.height, true);
  ExtTextOutW(label.faceContext, 0, 0, 0, nullptr, label.text.c_str(),
              static_cast<UINT>(label.text.size()), nullptr);
  SelectObject(label.faceContext, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The window's last message: the face, the text and the record go with it.
void freeLabel(Label* label) {
  DeleteDC(label->faceContext);
  DeleteObject(label->faceBitmap);
  delete label;
}

LRESULT CALLBACK labelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Label* label = reinterpret_cast<Label*>(GetWindowLongW(window, GWL_ID));
  if (message == WM_PAINT && label != nullptr) {
    PAINTSTRUCT paintInfo;
    HDC dc = BeginPaint(window, &paintInfo);
    BitBlt(dc, 0, 0, label->width, label->height, label->faceContext, 0, 0, SRCCOPY);
    EndPaint(window, &paintInfo);
    return 0;
  }
  if (message == WM_NCDESTROY && label != nullptr) {
    SetWindowLongW(window, GWL_ID, 0);
    freeLabel(label);
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

ATOM registerLabelClass() {
  WNDCLASSW windowClass{};
  windowClass.style = 0;
  windowClass.lpfnWndProc = labelProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  return RegisterClassW(&windowClass);
}

Label* createLabel(HWND parent, int x, int y, LPCWSTR text, int fontHeight) {
  auto* label = new Label{};
  label->text = text;
  label->fontHeight = -fontHeight;

  // The first rendering uses the default quality; setText renders antialiased.
  HDC parentDC = GetDC(parent);
  const SIZE extent = measure(parentDC, *label, DEFAULT_QUALITY);
  label->width = extent.cx;
  label->height = extent.cy;
  label->faceBitmap = CreateCompatibleBitmap(parentDC, label->width, label->height);
  label->faceContext = CreateCompatibleDC(parentDC);
  SelectObject(label->faceContext, label->faceBitmap);
  ReleaseDC(parent, parentDC);
  renderFace(*label, DEFAULT_QUALITY);

  label->window =
      CreateWindowExW(0, kClassName, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                      parent, reinterpret_cast<HMENU>(label), GetModuleHandleW(nullptr), nullptr);
  MoveWindow(label->window, x, y, label->width, label->height, TRUE);
  UpdateWindow(label->window);
  return label;
}

void setText(Label* label, LPCWSTR text) {
  // Copied first, so that the label's own text may be given.
  std::u16string copy(text);
  label->text = std::move(copy);

  DeleteDC(label->faceContext);
  DeleteObject(label->faceBitmap);

  HDC windowDC = GetDC(label->window);
  const SIZE extent = measure(windowDC, *label, ANTIALIASED_QUALITY);
  label->width = extent.cx;
  label->height = extent.cy;
  label->faceBitmap = CreateCompatibleBitmap(windowDC, label->width, label->height);
  label->faceContext = CreateCompatibleDC(windowDC);
  SelectObject(label->faceContext, label->faceBitmap);
  ReleaseDC(label->window, windowDC);
  renderFace(*label, ANTIALIASED_QUALITY);

  SetWindowPos(label->window, HWND_TOP, 0, 0, label->width, label->height, SWP_NOMOVE);
  InvalidateRect(label->window, nullptr, FALSE);
}

HWND windowOf(const Label* label) { return label->window; }

}  // namespace qvdict::widgets
