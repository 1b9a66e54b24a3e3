/*
 * Installs a fresh script runner on the headless backend, hands it the lines and any steps, and
 * waits in virtual time for it to finish.
 */
#include "tests/support/script.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/device/device.h"
#include "platform/device/device_state.h"
#include "platform/device/headless_backend.h"
#include "platform/device/script_runner.h"

void runScript(const std::vector<std::string>& lines,
               const std::function<void(ScriptSteps&)>& steps) {
  HeadlessBackend* headless = device().headless;
  ASSERT_NE(headless, nullptr);
  headless->script = std::make_unique<ScriptRunner>();
  headless->script->lines = lines;
  if (steps) steps(headless->script->pending);
  for (int i = 0; i < 200 && !headless->script->finished(headless->clock); ++i) deviceWait(50);
  deviceProcessMessages();
  EXPECT_TRUE(headless->script->finished(headless->clock)) << "the script did not run to its end";
  // The runner is removed each time, so no later test finds a script in place.
  headless->script.reset();
}
