// The result list's record, for result_list_view.cpp and for tests that look inside the widget.
#pragma once

#include "platform/winapi.h"
#include "widgets/list_containers.h"
#include "widgets/result_list_view.h"

namespace qvdict::widgets {

struct ResultListView {
  HWND containerWindow = nullptr;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Rows given by a source (showRowsFrom): rows 0 to sourceRows - 1, all of one colour.
  RowTextSource rowSource = nullptr;
  int sourceRows = 0;
  int sourceColour = 0;
  // Rows added one by one after them: two texts and a colour index each; the texts of the k-th
  // are elements 2k and 2k + 1.
  TextList texts;
  ValueList rowColours;
  WCHAR reportedText[kMaxListText + 1] = {};  // a source row's text given to the callback
  ValueList colourTable;  // COLORREF values; element 0 is navy, the owner appends more
  ResultSelectionCallback selectionCallback = nullptr;
  HWND listWindow = nullptr;
  HFONT listFont = nullptr;                 // the list control's font, freed with the panel
  WNDPROC previousListProcedure = nullptr;  // saved by enableKeyTracking
  bool redraw = true;
  HWND focusAbove = nullptr;  // where Up on the first row moves the keyboard focus, or nowhere
};

}  // namespace qvdict::widgets
