// Moves values between a dialog's fields and its controls, in the direction
// the dialog asks for. When a value is refused on the way back (a text longer
// than its limit), the exchange shows a standard warning, puts the focus on
// the control and stops: UpdateData gives false and the command ends there.
#pragma once

#include <windows.h>

#include <string>

class Dialog;
class Window;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate)
      : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

  // True while control contents go into the fields.
  bool saving() const { return saveAndValidate_; }

  // Edit control text. With maxChars > 0 the control takes no more than that
  // many bytes when typed into, and a longer text is refused on the way back
  // with "Enter no more than N characters.".
  void Text(int id, std::string& value, size_t maxChars = 0);
  // Check box state: 0 unchecked, 1 checked (2 indeterminate).
  void Check(int id, int& value);
  // Binds control to the dialog's control id, once per dialog window; later
  // exchanges leave the binding as it is.
  void Control(int id, Window& control);

  // Stops the exchange after its message has been shown.
  [[noreturn]] void Fail(int id);

  // What Fail throws; UpdateData catches it.
  struct Refused {};

 private:
  HWND Item(int id) const;

  Dialog& dialog_;
  bool saveAndValidate_;
};

// The warning of a text longer than its limit.
std::string TooLongText(size_t maxChars);
