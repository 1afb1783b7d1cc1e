#include "tests/hosts/message_box_watcher.h"

#include <commctrl.h>

#include <array>
#include <chrono>
#include <utility>

namespace {
// The message text of a system message box sits in a static control with this identifier.
constexpr int kMessageTextId = 0xFFFF;
constexpr UINT kSendTimeoutMs = 2000;

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 64> name{};
  GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return name.data();
}

std::wstring TextOf(HWND window) {
  std::array<wchar_t, 1024> text{};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      kSendTimeoutMs, &copied);
  return std::wstring(text.data(), copied);
}

BOOL CALLBACK InspectChild(HWND child, LPARAM context) {
  auto &box = *reinterpret_cast<SeenMessageBox *>(context);
  if (!IsWindowVisible(child)) {
    return TRUE;
  }
  const std::wstring kind = ClassOf(child);
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    ++box.visibleButtons;
    box.hasOkButton = box.hasOkButton || GetDlgCtrlID(child) == IDOK;
    DWORD process = 0;
    GetWindowThreadProcessId(child, &process);
    SIZE ideal{};
    DWORD_PTR answered = 0;
    if (GetDlgCtrlID(child) == IDOK && process == GetCurrentProcessId() &&
        SendMessageTimeoutW(child, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal), SMTO_ABORTIFHUNG,
                            kSendTimeoutMs, &answered) != 0)
      box.okIsCommonControls6 = answered != 0 && ideal.cx > 0;
  } else if (_wcsicmp(kind.c_str(), L"Static") == 0) {
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &icon);
    box.hasIcon = box.hasIcon || icon != 0;
  }
  return TRUE;
}

// A message box of the process: a dialog window with the message text control.
HWND FindMessageBoxOf(DWORD processId) {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, L"#32770", nullptr)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window) && GetDlgItem(window, kMessageTextId) != nullptr) {
      return window;
    }
  }
  return nullptr;
}

SeenMessageBox ReadMessageBox(HWND box) {
  SeenMessageBox seen;
  seen.caption = TextOf(box);
  seen.text = TextOf(GetDlgItem(box, kMessageTextId));
  EnumChildWindows(box, InspectChild, reinterpret_cast<LPARAM>(&seen));
  seen.owner = GetWindow(box, GW_OWNER);
  seen.ownerDisabled = seen.owner != nullptr && !IsWindowEnabled(seen.owner);
  return seen;
}

void WaitUntilGone(HWND box, const std::atomic<bool> &stopping) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (IsWindow(box) && IsWindowVisible(box) && !stopping && std::chrono::steady_clock::now() < deadline) {
    Sleep(5);
  }
}
} // namespace

bool SeenMessageBox::IsPlainVostrelBox() const {
  return caption == L"Vostrel" && visibleButtons == 1 && hasOkButton && !hasIcon;
}

std::wstring SeenMessageBox::Describe() const {
  if (IsPlainVostrelBox()) {
    return text;
  }
  return text + L" <- unexpected box: caption \"" + caption + L"\", " + std::to_wstring(visibleButtons) +
         L" button(s)" + (hasOkButton ? L" with OK" : L" without OK") + (hasIcon ? L", an icon" : L", no icon");
}

MessageBoxWatcher::MessageBoxWatcher(DWORD processId, Observer observer)
    : processId_(processId), observer_(std::move(observer)), thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stopping_ = true;
  thread_.join();
}

std::vector<SeenMessageBox> MessageBoxWatcher::Take() {
  std::lock_guard guard(lock_);
  return std::exchange(seen_, {});
}

std::vector<std::wstring> MessageBoxWatcher::TakeTexts() {
  std::vector<std::wstring> texts;
  for (const SeenMessageBox &box : Take()) {
    texts.push_back(box.text);
  }
  return texts;
}

void MessageBoxWatcher::Watch() {
  while (!stopping_) {
    HWND box = FindMessageBoxOf(processId_);
    if (box == nullptr) {
      Sleep(10);
      continue;
    }
    const SeenMessageBox seen = ReadMessageBox(box);
    if (observer_) {
      observer_(seen);
    }
    {
      std::lock_guard guard(lock_);
      seen_.push_back(seen);
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntilGone(box, stopping_);
  }
}
