/*
 * Each method is called from a dialog's DoDataExchange and acts on one control found by id,
 * setting it when loading and reading it back when saving.
 */
#include "win/DataExchange.h"

#include "win/Dialog.h"
#include "win/MessageBox.h"
#include "win/Window.h"

std::string TooLongText(size_t maxChars) {
  return "Enter no more than " + std::to_string(maxChars) + " characters.";
}

HWND DataExchange::Item(int id) const { return GetDlgItem(dialog_.handle(), id); }

void DataExchange::Text(int id, std::string& value, size_t maxChars) {
  HWND control = Item(id);
  if (!saveAndValidate_) {
    if (maxChars > 0) SendMessageA(control, EM_LIMITTEXT, WPARAM(maxChars), 0);
    SetWindowTextA(control, value.c_str());
    return;
  }
  std::string text = WindowText(control);
  if (maxChars > 0 && text.size() > maxChars) {
    AppMessageBox(TooLongText(maxChars));
    // Fail throws, so a refused text never reaches value.
    Fail(id);
  }
  value = text;
}

void DataExchange::Check(int id, int& value) {
  HWND control = Item(id);
  if (saveAndValidate_) {
    value = int(SendMessageA(control, BM_GETCHECK, 0, 0));
  } else {
    SendMessageA(control, BM_SETCHECK, WPARAM(value), 0);
  }
}

void DataExchange::Control(int id, Window& control) {
  // Bound once per window: a dialog object run a second time gets new controls.
  HWND item = Item(id);
  // Comparing handles keeps an already bound window as it is and rebinds only when the dialog has
  // new controls.
  if (control.handle() != item) control.Attach(item);
}

void DataExchange::Fail(int id) {
  HWND control = Item(id);
  if (control) {
    SetFocus(control);
    // Selecting the whole text, 0 to -1, lets the user retype it at once.
    SendMessageA(control, EM_SETSEL, 0, -1);
  }
  throw Refused{};
}
