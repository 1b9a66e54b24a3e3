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
  TextList texts;         // two per row: row r's texts are elements 2r and 2r + 1
  ValueList rowColours;   // one colour index per row
  ValueList colourTable;  // COLORREF values; element 0 is navy, the owner appends more
  ResultSelectionCallback selectionCallback = nullptr;
  HWND listWindow = nullptr;
  HFONT listFont = nullptr;                 // the list control's font, freed with the panel
  WNDPROC previousListProcedure = nullptr;  // saved by enableKeyTracking
  bool redraw = true;
  HWND focusAbove = nullptr;  // where Up on the first row moves the keyboard focus, or nowhere
};

}  // namespace qvdict::widgets
