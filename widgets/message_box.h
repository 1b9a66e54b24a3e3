// The program's own modal message box (class "MyMessageBox"): 210 pixels wide and as tall as
// its text needs, with the pop-up caption titled "Japanese Dictionary", a 32 x 32 picture, the
// text in navy bold type and an OK button or Yes and No buttons. The owner is disabled while the
// box is open; the caller waits inside showMessageBox, which keeps the thread's messages
// flowing. One box at a time. The pictures come from widgetsState().pictureModule.
#pragma once

#include "platform/winapi.h"

namespace qvdict::widgets {

inline constexpr int kMessageBoxOk = 1;     // kind: an OK button
inline constexpr int kMessageBoxYesNo = 2;  // kind: Yes and No buttons

// Answers of showMessageBox.
inline constexpr int kAnswerOkOrYes = 2;
inline constexpr int kAnswerNo = 1;
inline constexpr int kAnswerClosed = 0;    // the caption's close box
inline constexpr int kAnswerNoOwner = -1;  // no owner window: nothing was shown

inline constexpr int kMessageBoxWidth = 210;
inline constexpr int kQuestionPicture = 13465;
inline constexpr int kNoticePicture = 13466;

// Shows the text (line breaks allowed) over the owner and returns the answer once the box is
// closed. A kind other than kMessageBoxYesNo shows the OK button. The Enter key chooses the first
// button (OK or Yes).
int showMessageBox(HWND owner, LPCWSTR text, int kind);

}  // namespace qvdict::widgets
