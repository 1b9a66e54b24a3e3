/*
 * Gives every caller the same AppState, made on its first call and kept for the run.
 */
#include "app/app_state.h"

namespace qvdict::app {

AppState& appState() {
  static AppState state;
  return state;
}

}  // namespace qvdict::app
