// The dialog is made of the common controls 6 (visual styles, on Windows) in every kind of host:
// this suite runs once in this program as it is, a host without a manifest, and once in the same
// program as a host whose manifest asks for those controls (run_in_cc6_host.sh).
#include "tests/dialog_handlers/show_open_fixture.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>

namespace {

// Only the buttons of the common controls 6 answer this message.
bool AnswersIdealSize(HWND button) {
  SIZE ideal{};
  return SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) != FALSE && ideal.cx > 0;
}

bool RunAsCommonControls6Host() {
  const char *kind = std::getenv("NORMDIALOG_HOST_MANIFEST");
  return kind != nullptr && std::string(kind) == "cc6";
}

TEST(HostKind, TheHostIsOfTheKindTheRunAskedFor) {
  // A button the host makes itself, outside the component: of the common controls 6 only when
  // the host's own manifest asks for them.
  HWND button = CreateWindowExW(0, L"Button", L"Host's own", WS_POPUP, 0, 0, 80, 24, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(AnswersIdealSize(button), RunAsCommonControls6Host());
  RecordProperty("host", RunAsCommonControls6Host() ? "common controls 6 manifest" : "no manifest");
  DestroyWindow(button);
}

class CommonControlsTest : public ShowOpenTest {};

// The buttons tell: Wine gives no other sign (its list views of both versions answer
// CCM_GETVERSION with 5, and every class names the program as its module).
TEST_F(CommonControlsTest, TheDialogsButtonsAndEveryMessageBoxAreOfTheCommonControls6) {
  bool buttonsAnswer = true;
  ShowOpen({
      Do([&](const DialogWindows &w) {
        for (HWND button : {w.cmdBack, w.cmdList, w.cmdReport, w.cmdCanc, w.cmdOpen})
          buttonsAnswer = buttonsAnswer && button != nullptr && AnswersIdealSize(button);
        PressButton(w.cmdOpen); // with nothing selected: "No Files Selected"
      }),
      [](const DialogWindows &w) { return IsWindowEnabled(w.form) != FALSE; }, // the box has gone
      Do([](const DialogWindows &w) { PressButton(w.cmdCanc); }),
  });
  EXPECT_TRUE(buttonsAnswer) << "a button of the dialog does not answer BCM_GETIDEALSIZE";

  // A message box of a property, shown outside the dialog, as well.
  PutText(&_NormDialog::put_InitDir, L"c:\\no such folder here");
  const std::vector<SeenMessageBox> boxes = boxes_.Take();
  ASSERT_EQ(boxes.size(), 2u);
  for (const SeenMessageBox &box : boxes) {
    SCOPED_TRACE(testing::PrintToString(box.text));
    EXPECT_TRUE(box.okIsCommonControls6);
  }
}

} // namespace
