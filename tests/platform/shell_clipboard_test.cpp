// The clipboard: one opening at a time, Unicode text handed over in LocalAlloc blocks that the
// clipboard then owns, text put there from outside, the desktop host hook, and the script's
// clipboard commands.
#include <cstring>

#include "common/utf8.h"
#include "shell_fixture.h"

namespace {

// Copies the text with its terminating zero into a fixed local block, the form SetClipboardData
// takes; "word" needs 5 WCHARs. The caller owns the block until the clipboard accepts it.
HLOCAL textBlock(const std::u16string& text) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
  std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return block;
}

class ClipboardTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // With no host hook the clipboard stays in-process, whatever an earlier test installed.
    deviceSetClipboardHost(nullptr);
    // If an earlier test left the clipboard open, opening fails, so it is closed and the open
    // retried.
    if (!OpenClipboard(nullptr)) {
      CloseClipboard();
      ASSERT_TRUE(OpenClipboard(nullptr));
    }
    // Every test starts from an empty clipboard.
    EmptyClipboard();
    CloseClipboard();
  }
  void TearDown() override {
    deviceSetClipboardHost(nullptr);
    ShellTest::TearDown();
  }

  // ASSERT_ macros in a void helper return only from the helper, so a failed step stops the put
  // but not the calling test.
  static void put(const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HLOCAL block = textBlock(text);
    ASSERT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    ASSERT_TRUE(CloseClipboard());
  }
  static std::u16string read() {
    std::u16string text;
    // The two sentinel strings tell a clipboard that could not be opened apart from one holding no
    // text.
    if (!OpenClipboard(nullptr)) return u"(cannot open)";
    auto* data = static_cast<const WCHAR*>(GetClipboardData(CF_UNICODETEXT));
    if (data) text = data;
    CloseClipboard();
    // Checking data rather than text lets an empty string stored there come back empty instead of
    // as "(none)".
    return data ? text : u"(none)";
  }
};

TEST_F(ClipboardTest, TextMakesTheRoundTrip) {
  for (const std::u16string& text :
       {std::u16string(u"word"), std::u16string(u"日本語 かな"), std::u16string(259, u'x')}) {
    put(text);
    EXPECT_EQ(read(), text);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  }
}

TEST_F(ClipboardTest, TheClipboardOwnsTheBlocksItIsGiven) {
  HLOCAL first = textBlock(u"first");
  HLOCAL second = textBlock(u"second");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, first);
  // GetClipboardData hands back the very handle stored, so the clipboard owns that block.
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), first) << "the same block, not a copy";
  SetClipboardData(CF_UNICODETEXT, second);
  // LocalSize of zero is how these tests see that a block was freed.
  EXPECT_EQ(LocalSize(first), 0u) << "the replaced block is freed";
  EXPECT_NE(LocalSize(second), 0u);
  EmptyClipboard();
  EXPECT_EQ(LocalSize(second), 0u) << "emptying frees the block";
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, CallsNeedTheClipboardOpenAndOneOpeningAtATime) {
  HLOCAL block = textBlock(u"x");
  // Before the clipboard is opened, every call below fails, closing included.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr)) << "already open";
  // Only CF_UNICODETEXT is taken.
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr) << "only Unicode text";
  // The address of a local variable is no LocalAlloc block and is refused.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, reinterpret_cast<HANDLE>(&block)), nullptr)
      << "not a local block";
  EXPECT_TRUE(CloseClipboard());
  // A refused block is not freed, so the test frees it itself.
  EXPECT_NE(LocalSize(block), 0u) << "a refused block stays the caller's";
  LocalFree(block);
}

TEST_F(ClipboardTest, EmptyingMakesTheOpenerTheOwner) {
  HWND window = makeMainWindow();
  ASSERT_TRUE(OpenClipboard(window));
  EmptyClipboard();
  CloseClipboard();
  // Emptying the clipboard while it was opened with a window makes that window the owner, even
  // after closing.
  EXPECT_EQ(GetClipboardOwner(), window);
}

TEST_F(ClipboardTest, TextWriterAndReaderWorkInOneCallEach) {
  HWND window = makeMainWindow();
  const std::u16string longText(259, u'x');
  for (const std::u16string& text : {std::u16string(u"日本語 word"), longText}) {
    put(u"before");
    // writeClipboardText opens, empties, stores and closes in one call, making the given window
    // the owner.
    ASSERT_TRUE(writeClipboardText(window, text));
    EXPECT_EQ(read(), text);
    EXPECT_EQ(GetClipboardOwner(), window);
    std::u16string back = u"unchanged";
    // readClipboardText needs no window and fills its output only when text is there.
    EXPECT_TRUE(readClipboardText(nullptr, back));
    EXPECT_EQ(back, text);
  }

  put(u"before");
  // An empty text succeeds but stores nothing, so the earlier text is gone.
  EXPECT_TRUE(writeClipboardText(nullptr, u""));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT)) << "an empty text leaves it empty";
  std::u16string back = u"unchanged";
  // With no text, the reader returns false and leaves its output untouched.
  EXPECT_FALSE(readClipboardText(nullptr, back));
  EXPECT_EQ(back, u"unchanged");

  put(u"before");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // While the test holds the clipboard open, both helpers fail and the content stays as it was.
  EXPECT_FALSE(writeClipboardText(window, u"refused")) << "the clipboard is already open";
  EXPECT_FALSE(readClipboardText(window, back));
  CloseClipboard();
  EXPECT_EQ(read(), u"before");
}

TEST_F(ClipboardTest, TextFromOutsideWaitsWhileTheProgramHasItOpen) {
  ASSERT_TRUE(deviceSetClipboardTextFromOutside(u"from outside"));
  EXPECT_EQ(read(), u"from outside");
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Text from outside is refused while the program has the clipboard open, and the earlier text
  // remains.
  EXPECT_FALSE(deviceSetClipboardTextFromOutside(u"refused"));
  CloseClipboard();
  EXPECT_EQ(read(), u"from outside");
}

// The state is static so the free-standing functions handed to the host can reach it; the test
// sets it before installing the host.
struct FakeDesktop {
  static inline bool hasText = false;
  static inline std::string text;
  static inline int writes = 0;
  // Returns false and leaves out untouched when the desktop holds no text.
  static bool readText(std::string* out) {
    if (hasText) *out = text;
    return hasText;
  }
  static void writeText(const std::string& in) {
    text = in;
    hasText = true;
    ++writes;
  }
};

TEST_F(ClipboardTest, TheDesktopHostSeesUtf8BothWays) {
  FakeDesktop::hasText = true;
  FakeDesktop::text = "desktop 語";
  FakeDesktop::writes = 0;
  ClipboardHost host{FakeDesktop::readText, FakeDesktop::writeText, nullptr};
  deviceSetClipboardHost(&host);
  // Reading fetches the desktop's UTF-8 text through the host and converts it to UTF-16.
  EXPECT_EQ(read(), u"desktop 語");
  EXPECT_EQ(FakeDesktop::writes, 0) << "reading writes nothing back";
  put(u"コピー");
  // Putting text hands it to the host as UTF-8.
  EXPECT_EQ(FakeDesktop::text, "コピー");
  FakeDesktop::hasText = false;
  // Each read asks the host again, so text the desktop has dropped is gone from the program too.
  EXPECT_EQ(read(), u"(none)") << "the desktop's clipboard was emptied meanwhile";
}

TEST_F(ClipboardTest, ScriptPutsAndPrintsTheText) {
  testing::internal::CaptureStdout();
  // The clipboard command stores the rest of its line; print-clipboard prints it with a newline.
  runScript({"clipboard 辞書 dictionary", "print-clipboard"});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "辞書 dictionary\n");
  EXPECT_EQ(read(), u"辞書 dictionary");
}

TEST_F(ClipboardTest, ScriptClipboardWhileTheProgramHasItOpenStopsTheRun) {
  // EXPECT_EXIT runs the block in a child process, so the opening made there does not touch this
  // process's clipboard; the run must end with code 2 and a message matching "clipboard".
  EXPECT_EXIT(
      {
        OpenClipboard(nullptr);
        runScript({"clipboard text"});
      },
      ::testing::ExitedWithCode(2), "clipboard");
}

}  // namespace
