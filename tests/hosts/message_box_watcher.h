#pragma once
// Finds the message boxes that a process shows, records what they show and presses OK, so that
// tests can run code that stops in a modal box and then assert the box's text.

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What one message box showed.
struct SeenMessageBox {
  std::wstring caption;
  std::wstring text;
  int visibleButtons = 0;
  bool hasOkButton = false;
  bool hasIcon = false;
  // Its OK button answers BCM_GETIDEALSIZE, as only the common controls 6 do; read for the boxes
  // of the watcher's own process (the message's size is not carried to another process).
  bool okIsCommonControls6 = false;
  HWND owner = nullptr;       // the window the box is modal to, if any
  bool ownerDisabled = false; // the owner took no input while the box was up

  // The component's form of a message: one OK button, no icon, the caption "Vostrel".
  bool IsPlainVostrelBox() const;
  // The text, followed by what is wrong with the box when it is not the component's form.
  std::wstring Describe() const;
};

// Watches from a thread of its own for message boxes of one process, records each and then
// presses its OK button. A box is recorded before it is closed, so when the call that showed it
// returns, the record is there.
class MessageBoxWatcher {
public:
  using Observer = std::function<void(const SeenMessageBox &)>;

  explicit MessageBoxWatcher(DWORD processId = GetCurrentProcessId(), Observer observer = {});
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher &) = delete;
  MessageBoxWatcher &operator=(const MessageBoxWatcher &) = delete;

  // The boxes recorded since the last call, in the order they appeared.
  std::vector<SeenMessageBox> Take();
  // Only their texts.
  std::vector<std::wstring> TakeTexts();

private:
  void Watch();

  DWORD processId_;
  Observer observer_;
  std::atomic<bool> stopping_{false};
  std::mutex lock_;
  std::vector<SeenMessageBox> seen_;
  std::thread thread_;
};
