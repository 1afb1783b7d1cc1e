#include "tests/hosts/host_window.h"

#include <stdexcept>
#include <string>

namespace {
constexpr const wchar_t *kClassName = L"VostrelHostForm";
thread_local int otherProgramInFront = 0;

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATEAPP && wParam == FALSE)
    ++otherProgramInFront;
  return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

int TimesAnotherProgramCameToTheFront() { return otherProgramInFront; }

HostWindow::HostWindow(std::wstring_view caption, HWND parent) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass); // fails harmlessly when an earlier window registered it
  const std::wstring text(caption);
  const DWORD style =
      parent != nullptr ? WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN : WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE;
  window_ = CreateWindowExW(0, kClassName, text.c_str(), style, parent != nullptr ? 10 : 50,
                            parent != nullptr ? 10 : 50, parent != nullptr ? 200 : 400, parent != nullptr ? 150 : 300,
                            parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) {
    throw std::runtime_error("cannot create the host window");
  }
}

void HostWindow::Destroy() {
  if (window_ != nullptr) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

void PumpHostMessages(int milliseconds) {
  for (int round = 0; round < milliseconds / 10; ++round) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}
