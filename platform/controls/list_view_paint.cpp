// Painting the list view: only the rows in the update region, with custom draw at the stages
// the parent asks for.
#include <algorithm>

#include "platform/controls/list_view_state.h"

namespace controls {

namespace {

// How a row or cell is drawn; custom draw may change all of it.
struct CellLook {
  HFONT font;
  COLORREF text;
  COLORREF background;
  UINT itemState;
};

HGDIOBJ currentFont(HDC dc) {
  // The selected font is read by swapping in a stock font and putting the original straight back.
  HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SelectObject(dc, font);
  return font;
}

// One NM_CUSTOMDRAW: the DC carries the look in; with CDRF_NEWFONT the font selected in the DC
// and the colours the parent set (in the record, or else on the DC) come back out.
LRESULT askCustomDraw(HWND hwnd, HDC dc, DWORD stage, int item, int subItem, const RECT& rect,
                      LPARAM itemParam, CellLook& look) {
  // The DC carries the current look, so the parent can read it or change it there.
  SelectObject(dc, look.font);
  SetTextColor(dc, look.text);
  SetBkColor(dc, look.background);
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.dwDrawStage = stage;
  draw.nmcd.hdc = dc;
  draw.nmcd.rc = rect;
  draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(item);
  draw.nmcd.uItemState = look.itemState;
  draw.nmcd.lItemlParam = itemParam;
  draw.clrText = look.text;
  draw.clrTextBk = look.background;
  draw.iSubItem = subItem;
  LRESULT answer = notifyParent(hwnd, draw.nmcd.hdr, NM_CUSTOMDRAW);
  // Only with CDRF_NEWFONT are the changes taken. A colour the parent changed in the record wins,
  // and otherwise the colour is read from the DC.
  if ((answer & CDRF_NEWFONT) != 0) {
    look.font = static_cast<HFONT>(currentFont(dc));
    look.text = draw.clrText != look.text ? draw.clrText : GetTextColor(dc);
    look.background = draw.clrTextBk != look.background ? draw.clrTextBk : GetBkColor(dc);
  }
  // The item state always comes back, so the parent can, for example, clear CDIS_SELECTED to draw
  // the row without highlight.
  look.itemState = draw.nmcd.uItemState;
  return answer;
}

std::u16string fitWithDots(HDC dc, const std::u16string& text, int maxWidth) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  if (size.cx <= maxWidth) return text;
  static constexpr WCHAR kDots[] = u"...";
  SIZE dots{};
  GetTextExtentPoint32W(dc, kDots, 3, &dots);
  int fit = 0;
  // Counts the characters that fit in the width left after the dots. With maxWidth 50 and dots 12
  // pixels wide, these are the characters fitting in 38 pixels.
  GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()),
                        std::max(0, maxWidth - dots.cx), &fit, nullptr, &size);
  return text.substr(0, fit) + kDots;
}

void drawCellText(HDC dc, const RECT& cell, const std::u16string& text, int padding,
                  int rowHeight) {
  if (text.empty()) return;
  RECT clip{cell.left + padding, cell.top, cell.right - 2, cell.bottom};
  if (clip.right <= clip.left) return;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The text is centred vertically in the row.
  int y = cell.top + (rowHeight - metrics.tmHeight) / 2;
  std::u16string shown = fitWithDots(dc, text, clip.right - clip.left);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, clip.left, y, ETO_CLIPPED, &clip, shown.data(), static_cast<UINT>(shown.size()),
              nullptr);
}

struct RowPainter {
  HWND hwnd;
  HDC dc;
  ListViewState& state;
  const ListLayout& layout;
  LRESULT paintAnswer;
  bool controlFocused;
  bool fullRow;

  CellLook defaultLook(const ListItem& item) const {
    // A selection is shown only while the control has focus or has LVS_SHOWSELALWAYS. The focus
    // state is shown only while the control has focus.
    bool selectionShown = controlFocused || hasStyle(hwnd, LVS_SHOWSELALWAYS);
    UINT itemState = 0;
    if ((item.state & LVIS_SELECTED) != 0 && selectionShown) itemState |= CDIS_SELECTED;
    if ((item.state & LVIS_FOCUSED) != 0 && controlFocused) itemState |= CDIS_FOCUS;
    COLORREF background =
        state.textBackgroundColor == CLR_NONE ? state.backgroundColor : state.textBackgroundColor;
    return {static_cast<HFONT>(fontOrSystem(state.font)), state.textColor, background, itemState};
  }

  void paintCell(int index, int column, const RECT& cell, const CellLook& look) {
    // Without full-row selection, only column 0 is highlighted.
    bool highlighted = (look.itemState & CDIS_SELECTED) != 0 && (fullRow || column == 0);
    fillSolid(dc, cell, highlighted ? kHighlightColor : look.background);
    SelectObject(dc, look.font);
    SetTextColor(dc, highlighted ? kHighlightTextColor : look.text);
    // Column 0's text is inset 2 pixels and other columns' text 6 pixels.
    drawCellText(dc, cell, cellText(hwnd, state, index, column), column == 0 ? 2 : 6,
                 state.rowHeight);
  }

  void paintRow(int index) {
    RECT row = rowRect(layout, state, index);
    LPARAM itemParam = state.items[index].lParam;
    CellLook look = defaultLook(state.items[index]);
    LRESULT itemAnswer = 0;
    // Item-level custom draw happens only if the parent asked for it at prepaint.
    if ((paintAnswer & CDRF_NOTIFYITEMDRAW) != 0) {
      itemAnswer = askCustomDraw(hwnd, dc, CDDS_ITEMPREPAINT, index, 0, row, itemParam, look);
      if ((itemAnswer & CDRF_SKIPDEFAULT) != 0) return;
    }
    // With no columns, one cell spans the whole row.
    int columns = std::max<int>(1, static_cast<int>(state.columns.size()));
    for (int column = 0; column < columns; ++column) {
      int left = row.left + columnLeft(state, column);
      int right = state.columns.empty() ? row.right : left + state.columns[column].width;
      RECT cell{left, row.top, std::min(right, row.right), row.bottom};
      // Columns wider than the row are cut at its right edge, and cells left with no width are
      // skipped.
      if (cell.right <= cell.left || cell.right <= layout.rows.left) continue;
      // Each cell starts from the row's look, so one sub-item's changes don't carry over to the
      // next.
      CellLook cellLook = look;
      if ((itemAnswer & CDRF_NOTIFYSUBITEMDRAW) != 0) {
        LRESULT answer = askCustomDraw(hwnd, dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, index, column,
                                       cell, itemParam, cellLook);
        if ((answer & CDRF_SKIPDEFAULT) != 0) continue;
      }
      paintCell(index, column, cell, cellLook);
    }
    // With full-row selection the highlight runs on to the row's end.
    int columnsEnd = row.left + columnsWidth(state);
    if (fullRow && (look.itemState & CDIS_SELECTED) != 0 && columnsEnd < row.right &&
        !state.columns.empty()) {
      fillSolid(dc, {columnsEnd, row.top, row.right, row.bottom}, kHighlightColor);
    }
    if ((itemAnswer & CDRF_NOTIFYPOSTPAINT) != 0) {
      askCustomDraw(hwnd, dc, CDDS_ITEMPOSTPAINT, index, 0, row, itemParam, look);
    }
  }
};

// Each column gets a framed header cell, and the rest of the header strip is filled with the face
// colour.
void paintHeader(HDC dc, const ListLayout& layout, const ListViewState& state) {
  int left = layout.client.left;
  for (const ListColumn& column : state.columns) {
    RECT cell{left, layout.client.top, left + column.width,
              layout.client.top + layout.headerHeight};
    fillSolid(dc, cell, kFaceColor);
    frameSolid(dc, cell, kBorderColor);
    SetTextColor(dc, kWindowTextColor);
    drawCellText(dc, cell, column.title, 4, layout.headerHeight);
    left += column.width;
  }
  fillSolid(dc,
            {left, layout.client.top, layout.client.right, layout.client.top + layout.headerHeight},
            kFaceColor);
}

}  // namespace

void paintListView(HWND hwnd, ListViewState& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  if (dc == nullptr) return;
  // Even with redraw off, BeginPaint and EndPaint validate the update region, so WM_PAINT stops
  // repeating.
  if (!state.redraw) {
    EndPaint(hwnd, &paint);
    return;
  }
  ListLayout layout = listLayout(hwnd, state);
  HGDIOBJ oldFont = SelectObject(dc, fontOrSystem(state.font));

  CellLook whole{static_cast<HFONT>(fontOrSystem(state.font)), state.textColor,
                 state.backgroundColor, 0};
  LRESULT paintAnswer = askCustomDraw(hwnd, dc, CDDS_PREPAINT, 0, 0, layout.client, 0, whole);
  if ((paintAnswer & CDRF_SKIPDEFAULT) == 0) {
    fillSolid(dc, layout.rows, state.backgroundColor);
    if (layout.headerHeight > 0) paintHeader(dc, layout, state);
    // Only rows meeting the update rectangle are painted. Rows start at 20, the rows are 16
    // pixels, topIndex is 5 and the update covers y 40..70. That gives first 5 + 20/16 = 6 and
    // last 5 + 49/16 = 8.
    int top = std::max(paint.rcPaint.top, layout.rows.top);
    int bottom = std::min(paint.rcPaint.bottom, layout.rows.bottom);
    if (bottom > top && !state.items.empty()) {
      int first = state.topIndex + (top - layout.rows.top) / state.rowHeight;
      int last = std::min(static_cast<int>(state.items.size()) - 1,
                          state.topIndex + (bottom - 1 - layout.rows.top) / state.rowHeight);
      RowPainter painter{hwnd,
                         dc,
                         state,
                         layout,
                         paintAnswer,
                         GetFocus() == hwnd,
                         (state.extendedStyle & LVS_EX_FULLROWSELECT) != 0};
      for (int index = first; index <= last && index < static_cast<int>(state.items.size());
           ++index) {
        painter.paintRow(index);
      }
    }
    if (layout.scrollBar) paintScrollBar(dc, layout, state);
  }
  // Post-paint is asked for even when the parent skipped the default drawing.
  if ((paintAnswer & CDRF_NOTIFYPOSTPAINT) != 0) {
    askCustomDraw(hwnd, dc, CDDS_POSTPAINT, 0, 0, layout.client, 0, whole);
  }
  // The DC's original font is restored before EndPaint.
  SelectObject(dc, oldFont);
  EndPaint(hwnd, &paint);
}

}  // namespace controls
