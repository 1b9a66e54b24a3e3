// tools/widget-scene run as a program: the sheet it writes has the grid's size, every panel shows
// the widgets' drawing, and states that must look different do.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "png_file.h"
#include "tools/widget_scene_layout.h"

namespace {

using namespace scene;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kNavigationBarHeight = 26;

class WidgetSceneRun : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row after row

  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("qv-widget-scene-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  int run(const std::string& options) {
    const std::string command = std::string(WIDGET_SCENE) + " " + options + " > " +
                                (folder / "out.txt").string() + " 2> " +
                                (folder / "err.txt").string();
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Reads the sheet; false when it is no PNG.
  bool readSheet(const std::filesystem::path& path) {
    PngPixels sheet;
    if (!readPng(path, sheet)) return false;
    width = sheet.width;
    height = sheet.height;
    pixels = std::move(sheet.pixels);
    return true;
  }

  // The pixel at (x, y) of a panel's screen.
  std::uint32_t at(int panel, int x, int y) const {
    return pixels[static_cast<std::size_t>(panelTop(panel) + y) * width + panelLeft(panel) + x];
  }

  // How many pixels of two w x h blocks of a panel's screen differ.
  int differences(int panel, int x1, int y1, int x2, int y2, int w, int h) const {
    int count = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        count += at(panel, x1 + x, y1 + y) != at(panel, x2 + x, y2 + y) ? 1 : 0;
    }
    return count;
  }

  void runAndRead() {
    const std::filesystem::path sheet = folder / "sheet.png";
    ASSERT_EQ(run("--png " + sheet.string()), 0);
    ASSERT_TRUE(readSheet(sheet));
  }
};

TEST_F(WidgetSceneRun, WritesOnePngOfTheWholeGrid) {
  runAndRead();
  EXPECT_EQ(width, kSheetWidth);
  EXPECT_EQ(height, kSheetHeight);
}

TEST_F(WidgetSceneRun, EveryPanelShowsTheWidgetsDrawing) {
  runAndRead();
  ASSERT_EQ(width, kSheetWidth);
  ASSERT_EQ(height, kSheetHeight);
  // Below the navigation bar the tool itself draws only white and its grey notes.
  for (int panel = 0; panel < kPanelCount; ++panel) {
    int drawn = 0;
    for (int y = kNavigationBarHeight; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint32_t pixel = at(panel, x, y);
        drawn += pixel != kWhite && pixel != kNoteRgb ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 1000) << "panel " << panel;
  }
}

TEST_F(WidgetSceneRun, ButtonStatesLookDifferent) {
  runAndRead();
  ASSERT_EQ(width, kSheetWidth);
  ASSERT_EQ(height, kSheetHeight);
  const auto pushTop = [](int row) { return kMainTop + kPushButtonTop[row]; };
  const auto picTop = [](int row) { return kMainTop + kPicButtonTop[row]; };
  constexpr int kPushWidth = 40;  // the left part of every "Search" button
  // Each of these faces differs from every other.
  const int faces[] = {kPushNormal, kPushReleased, kPushPressed, kPushDisabled};
  for (int a : faces) {
    for (int b : faces) {
      if (b <= a) continue;
      EXPECT_GT(differences(kButtonsPanel, kPushButtonX, pushTop(a), kPushButtonX, pushTop(b),
                            kPushWidth, 22),
                40)
          << "push button rows " << a << " and " << b;
    }
  }
  const int nextX = kPicButtonX + kPicButtonWidth;
  // Hot: the Previous button of its row; pressed: the Next button of its row.
  EXPECT_GT(differences(kButtonsPanel, kPicButtonX, picTop(kPicNormal), kPicButtonX,
                        picTop(kPicHot), kPicButtonWidth, kPicButtonHeight),
            10);
  EXPECT_GT(differences(kButtonsPanel, nextX, picTop(kPicNormal), nextX, picTop(kPicPressed),
                        kPicButtonWidth, kPicButtonHeight),
            10);
  EXPECT_GT(differences(kButtonsPanel, kPicButtonX, picTop(kPicNormal), kPicButtonX,
                        picTop(kPicDisabled), 2 * kPicButtonWidth, kPicButtonHeight),
            10);
  // Only the pressed one of the pressed row is pressed.
  EXPECT_EQ(differences(kButtonsPanel, kPicButtonX, picTop(kPicNormal), kPicButtonX,
                        picTop(kPicPressed), kPicButtonWidth, kPicButtonHeight),
            0);
}

TEST_F(WidgetSceneRun, AMissingInstallFolderIsAnErrorWithoutASheet) {
  const std::filesystem::path sheet = folder / "sheet.png";
  EXPECT_EQ(run("--install-dir " + (folder / "nothing-here").string() + " --png " + sheet.string()),
            1);
  EXPECT_FALSE(std::filesystem::exists(sheet));
}

}  // namespace
