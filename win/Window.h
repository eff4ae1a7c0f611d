// A window handle with the few operations the dialogs need. A control object
// is bound to its window once (Attach); subclasses that paint or answer
// messages themselves hook in when they are attached.
#pragma once

#include <windows.h>

#include <string>

class Window {
 public:
  Window() = default;
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND handle() const { return window_; }
  bool IsAttached() const { return window_ != nullptr; }
  void Attach(HWND window);
  // Lets go of the window without touching it.
  void Detach();

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  std::string GetText() const;
  void SetText(const std::string& text);
  void Enable(bool enable);
  RECT ClientRect() const;

 protected:
  // Called after Attach has stored the handle.
  virtual void OnAttached() {}
  // Called when the window is going away or the object lets go of it.
  virtual void OnDetaching() {}

 private:
  HWND window_ = nullptr;
};

// The text of any window, in the ANSI code page.
std::string WindowText(HWND window);

// A control whose messages pass through OnMessage before the control's own
// window procedure sees them. The hook is removed when the window is
// destroyed or the object lets go of it.
class SubclassedWindow : public Window {
 public:
  ~SubclassedWindow() override;

 protected:
  void OnAttached() override;
  void OnDetaching() override;
  // Returns true when the message was handled; result is then its answer.
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
  bool hooked_ = false;
};
