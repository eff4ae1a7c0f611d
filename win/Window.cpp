/*
 * Wraps a window handle with ANSI text helpers; Attach and Detach call the OnAttached and
 * OnDetaching hooks. SubclassedWindow installs a subclass in those hooks that routes each message
 * to OnMessage before the default procedure, and detaches at WM_NCDESTROY.
 */
#include "win/Window.h"

#include <commctrl.h>

#include <vector>

std::string WindowText(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::vector<char> buffer(size_t(length) + 1);
  // The copied count can be smaller than the reported length, so the string is cut at the copied
  // count.
  int got = GetWindowTextA(window, buffer.data(), length + 1);
  return std::string(buffer.data(), got > 0 ? size_t(got) : 0);
}

void Window::Attach(HWND window) {
  // Attaching again first detaches the old handle so its hooks are undone.
  if (window_) Detach();
  window_ = window;
  if (window_) OnAttached();
}

void Window::Detach() {
  if (!window_) return;
  OnDetaching();
  window_ = nullptr;
}

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(window_, message, wParam, lParam);
}

std::string Window::GetText() const { return WindowText(window_); }

void Window::SetText(const std::string& text) { SetWindowTextA(window_, text.c_str()); }

void Window::Enable(bool enable) { EnableWindow(window_, enable); }

RECT Window::ClientRect() const {
  RECT rect{};
  GetClientRect(window_, &rect);
  return rect;
}

namespace {
constexpr UINT_PTR kSubclassId = 0x4C56;  // "LV"
}

// Detaching here removes the subclass before the object goes away.
SubclassedWindow::~SubclassedWindow() { Detach(); }

void SubclassedWindow::OnAttached() {
  // The object pointer rides along as reference data; hooked_ records success so that only an
  // installed subclass is removed.
  hooked_ = SetWindowSubclass(handle(), SubclassProc, kSubclassId, DWORD_PTR(this)) != FALSE;
}

void SubclassedWindow::OnDetaching() {
  if (hooked_) RemoveWindowSubclass(handle(), SubclassProc, kSubclassId);
  hooked_ = false;
}

LRESULT CALLBACK SubclassedWindow::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* control = reinterpret_cast<SubclassedWindow*>(self);
  if (message == WM_NCDESTROY) {
    control->Detach();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (control->OnMessage(message, wParam, lParam, result)) return result;
  return DefSubclassProc(window, message, wParam, lParam);
}
