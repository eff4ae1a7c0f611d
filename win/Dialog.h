// A modal dialog run from a resource template, in the shape of the classic
// dialog classes: public fields hold the values, OnInitDialog pushes them
// into the controls (UpdateData(false)), OnOK pulls them back and validates
// (UpdateData(true)); commands arrive at one virtual per button.
//
// A FileError or ArchiveError that escapes a handler is caught here, around
// every message, and shown in the application message box with its standard
// text; the command ends and the dialog stays open.
#pragma once

#include <windows.h>

#include <string>

#include "win/Window.h"

class DataExchange;

class Dialog : public Window {
 public:
  // The template is looked up in the program's own resources unless
  // SetResourceModule names another module.
  explicit Dialog(unsigned templateId, HWND parent = nullptr);
  ~Dialog() override = default;

  // Shows the dialog and returns the value given to EndDialog, or -1 when the
  // template cannot be loaded.
  INT_PTR DoModal();
  void EndDialog(INT_PTR result);

  // Runs DoDataExchange in one direction: false when a value was refused
  // (its message has been shown and the focus put on its control).
  bool UpdateData(bool saveAndValidate = true);

  HWND Item(int id) const { return GetDlgItem(handle(), id); }
  std::string ItemText(int id) const;
  void SetItemText(int id, const std::string& text);

  unsigned templateId() const { return templateId_; }
  // The module whose resources hold the templates of every dialog; the
  // running program by default.
  static void SetResourceModule(HINSTANCE module);
  static HINSTANCE ResourceModule();

 protected:
  // Default: UpdateData(false). Return true to let the system set the focus.
  virtual bool OnInitDialog();
  // Binds controls and moves values between fields and controls.
  virtual void DoDataExchange(DataExchange& /*dx*/) {}
  // Default: UpdateData(true), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  // Default: EndDialog(IDCANCEL). Also Esc and the close box.
  virtual void OnCancel();
  // A button (or Enter/Esc) was pressed. Default: IDOK -> OnOK,
  // IDCANCEL -> OnCancel. Returns true when handled.
  virtual bool OnButtonClicked(int id, HWND button);
  // WM_COMMAND; default passes BN_CLICKED to OnButtonClicked.
  virtual bool OnCommand(int notifyCode, int id, HWND control);
  // WM_NOTIFY; result is the answer when handled.
  virtual bool OnNotify(int /*id*/, NMHDR* /*header*/, LRESULT& /*result*/) { return false; }
  // Every other message; result is the answer when handled.
  virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                         LRESULT& /*result*/) {
    return false;
  }
  // Whatever a dialog leaves in its controls after it has closed.
  virtual void OnDestroy() {}

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  unsigned templateId_;
  HWND parent_;
};
