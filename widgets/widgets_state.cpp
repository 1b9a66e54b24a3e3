#include "widgets/widgets_state.h"

namespace qvdict::widgets {

// Built on the first call; every caller gets this same record.
WidgetsState& widgetsState() {
  static WidgetsState state;
  return state;
}

}  // namespace qvdict::widgets
