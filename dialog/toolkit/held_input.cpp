#include "dialog/toolkit/held_input.h"

#include "dialog/toolkit/busy_spell.h"
#include "dialog/toolkit/form_class.h"
#include "win/hresult.h"
#include "win/thread_slot.h"

#include <algorithm>
#include <cwchar>
#include <deque>
#include <exception>
#include <memory>

namespace {

using Waiting = std::deque<HeldInput::Message>;

// Each thread's waiting input, made when some comes and gone once it is handled.
ThreadSlot waitingInput;

Waiting *WaitingInput() noexcept { return static_cast<Waiting *>(waitingInput.Value()); }

void DropIfEmpty(Waiting *waiting) noexcept {
  if (waiting != nullptr && waiting->empty()) {
    waitingInput.Replace(nullptr);
    delete waiting;
  }
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// A mouse move only points: what it would do (hot tracking) is no event of a form.
bool IsInput(UINT message) {
  return IsKeyMessage(message) || (IsMouseMessage(message) && message != WM_MOUSEMOVE) || message == BM_CLICK ||
         message == WM_CLOSE;
}

// A form's window or one of its controls (windows of the form's own tree).
bool IsFormsWindow(HWND window) {
  const HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
  wchar_t name[64]{};
  return root != nullptr && GetClassNameW(root, name, static_cast<int>(std::size(name))) > 0 &&
         std::wcscmp(name, kFormClassName) == 0;
}

// Called where nothing may throw (a hook, a window procedure): input that finds no memory to wait
// in is lost, as input the system itself cannot queue is.
void Keep(const MSG &message) noexcept {
  HeldInput::Message held{message, {}};
  GetKeyboardState(held.keys.data());
  try {
    Waiting *waiting = WaitingInput();
    if (waiting == nullptr) {
      auto made = std::make_unique<Waiting>();
      waitingInput.Set(made.get());
      waiting = made.release();
    }
    waiting->push_back(held);
  } catch (const std::exception &) {
  }
}

LRESULT CALLBACK OnRetrieval(int code, WPARAM removal, LPARAM parameter) {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    MSG &message = *reinterpret_cast<MSG *>(parameter);
    const bool tracking = IsMouseMessage(message.message) && IsFormsWindow(GetCapture());
    if (IsInput(message.message) && !tracking && IsFormsWindow(message.hwnd)) {
      Keep(message);
      message.message = WM_NULL;
      message.wParam = 0;
      message.lParam = 0;
    }
  }
  return CallNextHookEx(nullptr, code, removal, parameter);
}

} // namespace

bool HeldInput::HoldIfBusy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!BusySpell::Running() || !IsInput(message) || !IsFormsWindow(window))
    return false;
  const DWORD position = GetMessagePos();
  MSG sent{window,
           message,
           wParam,
           lParam,
           static_cast<DWORD>(GetMessageTime()),
           POINT{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))}};
  Keep(sent);
  return true;
}

HHOOK HeldInput::StartHolding() {
  const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, OnRetrieval, nullptr, GetCurrentThreadId());
  CheckWin32(hook != nullptr, "SetWindowsHookExW");
  return hook;
}

void HeldInput::StopHolding(HHOOK hook) noexcept { UnhookWindowsHookEx(hook); }

std::optional<HeldInput::Message> HeldInput::Take() {
  Waiting *waiting = WaitingInput();
  std::optional<Message> next;
  while (waiting != nullptr && !waiting->empty() && !next) {
    if (IsWindow(waiting->front().message.hwnd))
      next = waiting->front();
    waiting->pop_front();
  }
  DropIfEmpty(waiting);
  return next;
}

void HeldInput::Forget(HWND form) noexcept {
  Waiting *waiting = WaitingInput();
  if (waiting == nullptr)
    return;
  std::erase_if(*waiting,
                [form](const Message &held) { return held.message.hwnd == form || !IsWindow(held.message.hwnd); });
  DropIfEmpty(waiting);
}

HeldKeyboardState::HeldKeyboardState(const HeldInput::Message &held) {
  if (!IsKeyMessage(held.message.message) || !GetKeyboardState(now_.data()))
    return;
  BYTE keys[256];
  std::copy(held.keys.begin(), held.keys.end(), keys);
  set_ = SetKeyboardState(keys) != FALSE;
}

HeldKeyboardState::~HeldKeyboardState() {
  if (set_)
    SetKeyboardState(now_.data());
}
