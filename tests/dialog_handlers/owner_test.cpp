// A C++ host with top-level windows of its own: the window active when ShowOpen is called owns
// the dialog, takes no input while it is open, and is active again afterwards; with no window
// active the dialog stands alone.
#include "tests/dialog_handlers/show_open_fixture.h"
#include "tests/hosts/host_window.h"

#include <memory>

namespace {

class OwnerTest : public ShowOpenTest {
protected:
  // Opens the dialog, looks at it once it is shown, and cancels it.
  DialogOwnership ShowAndLook() {
    DialogOwnership seen;
    ShowOpen({Do([&](const DialogWindows &w) {
      seen = OwnershipOf(w.form);
      PressButton(w.cmdCanc);
    })});
    PumpHostMessages();
    return seen;
  }
};

TEST_F(OwnerTest, TheWindowActiveAtTheCallOwnsTheDialogAndIsDisabledUntilItCloses) {
  const HostWindow first(L"First host form");
  const HostWindow second(L"Second host form");
  for (const HostWindow *active : {&first, &second}) {
    SCOPED_TRACE(TextOf(active->get()));
    // Wine's X11 driver hands on the focus changes of the last dialog's close as the X server
    // reports them, which on a busy machine can be a while later: they land before this round.
    // Without a window manager the X server gives the focus of a window that goes to the window
    // under the pointer, which Wine then activates: the pointer stays off the host's forms.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    PumpHostMessages(300);
    SetActiveWindow(active->get());
    ASSERT_EQ(GetActiveWindow(), active->get());
    const int otherInFront = TimesAnotherProgramCameToTheFront();
    const DialogOwnership seen = ShowAndLook();
    EXPECT_EQ(seen.owner, active->get());
    EXPECT_FALSE(seen.ownerEnabled) << "the host's form took input while the dialog was open";
    EXPECT_FALSE(seen.ownTaskbarEntry) << "the dialog would show on the taskbar beside the host";
    EXPECT_TRUE(IsWindowEnabled(active->get())) << "the form takes input again";
    if (TimesAnotherProgramCameToTheFront() == otherInFront) {
      EXPECT_EQ(GetActiveWindow(), active->get()) << "and is the active window again";
    }
  }
  EXPECT_TRUE(IsWindowEnabled(first.get()) && IsWindowEnabled(second.get()));
}

TEST_F(OwnerTest, WithNoWindowActiveTheDialogHasNoOwner) {
  const auto host = std::make_unique<HostWindow>();
  host->Destroy(); // the host had a form once; nothing of it is active now
  ASSERT_EQ(GetActiveWindow(), nullptr);
  const DialogOwnership seen = ShowAndLook();
  EXPECT_EQ(seen.owner, nullptr);
  EXPECT_TRUE(seen.ownTaskbarEntry) << "an unowned dialog keeps its own taskbar entry, to be reached";
}

} // namespace

namespace {
// The host's form goes while the dialog is open (the host's own timer closes it): the system
// takes the owned dialog with it, and ShowOpen returns as after the close box.
TEST_F(OwnerTest, AHostFormDestroyedUnderTheOpenDialogEndsShowOpenAsCancelled) {
  auto host = std::make_unique<HostWindow>();
  SetActiveWindow(host->get());
  const HRESULT shown = ShowOpen({Do([&](const DialogWindows &) { host->Destroy(); })});
  EXPECT_EQ(shown, S_OK);
  EXPECT_EQ(Results().cancelled, VARIANT_TRUE);
}
} // namespace
