/*
 * Connects the system's dialog manager to Dialog objects: DoModal passes this through
 * DialogBoxParamA, and DialogProc stores it in DWLP_USER on WM_INITDIALOG and routes later
 * messages to Dispatch. Dispatch turns each message into a virtual handler call and hands back the
 * answer in the way that message needs. Common controls are registered once per process, before
 * the first dialog is shown.
 */
#include "win/Dialog.h"

#include <commctrl.h>

#include <exception>

#include "win/DataExchange.h"
#include "win/Errors.h"
#include "win/MessageBox.h"

namespace {

// Null means the program's own module, resolved by ResourceModule at each call.
HINSTANCE g_resourceModule = nullptr;

void RegisterCommonControls() {
  static bool done = false;
  // The static flag makes every later call return at once.
  if (done) return;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                      ICC_STANDARD_CLASSES | ICC_TREEVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  done = true;
}

}  // namespace

Dialog::Dialog(unsigned templateId, HWND parent) : templateId_(templateId), parent_(parent) {}

void Dialog::SetResourceModule(HINSTANCE module) { g_resourceModule = module; }

HINSTANCE Dialog::ResourceModule() {
  return g_resourceModule ? g_resourceModule : GetModuleHandleA(nullptr);
}

INT_PTR Dialog::DoModal() {
  RegisterCommonControls();
  INT_PTR result = DialogBoxParamA(ResourceModule(), MAKEINTRESOURCEA(templateId_), parent_,
                                   DialogProc, LPARAM(this));
  // Detached after the window is gone, so that the same object can run DoModal again and bind
  // fresh controls.
  Detach();
  return result;
}

void Dialog::EndDialog(INT_PTR result) { ::EndDialog(handle(), result); }

bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange dx(*this, saveAndValidate);
  try {
    DoDataExchange(dx);
  } catch (const DataExchange::Refused&) {
    // Refused means Fail has already shown its message and set the focus.
    return false;
  }
  return true;
}

std::string Dialog::ItemText(int id) const { return WindowText(Item(id)); }

void Dialog::SetItemText(int id, const std::string& text) {
  SetDlgItemTextA(handle(), id, text.c_str());
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

bool Dialog::OnButtonClicked(int id, HWND) {
  switch (id) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
  }
  return false;
}

bool Dialog::OnCommand(int notifyCode, int id, HWND control) {
  if (notifyCode == BN_CLICKED) return OnButtonClicked(id, control);
  return false;
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // TRUE lets the system set the focus; FALSE means OnInitDialog set it.
      return OnInitDialog() ? TRUE : FALSE;
    case WM_COMMAND:
      return OnCommand(HIWORD(wParam), LOWORD(wParam), HWND(lParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      LRESULT result = 0;
      if (!OnNotify(int(header->idFrom), header, result)) return FALSE;
      // WM_NOTIFY answers are read from DWLP_MSGRESULT, not from the return value.
      SetWindowLongPtrA(handle(), DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_DESTROY:
      OnDestroy();
      // FALSE leaves default handling of WM_DESTROY to the system.
      return FALSE;
  }
  LRESULT result = 0;
  // An unhandled message gives FALSE, so the dialog manager applies its default.
  if (!OnMessage(message, wParam, lParam, result)) return FALSE;
  // These messages take the dialog procedure's return value itself as their
  // answer (an icon, a brush, an index); the others read DWLP_MSGRESULT.
  const bool answersDirectly = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
                               message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
                               message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
  if (answersDirectly) return INT_PTR(result);
  SetWindowLongPtrA(handle(), DWLP_MSGRESULT, result);
  return TRUE;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog* dialog;
  if (message == WM_INITDIALOG) {
    dialog = reinterpret_cast<Dialog*>(lParam);
    SetWindowLongPtrA(window, DWLP_USER, LONG_PTR(dialog));
    dialog->Attach(window);
  } else {
    dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrA(window, DWLP_USER));
  }
  // Messages that come before WM_INITDIALOG find no object yet and get default handling.
  if (!dialog) return FALSE;
  // No exception may unwind through the system's dialog manager: the one
  // place that reports a file or archive error is here, and the dialog
  // goes on running.
  try {
    return dialog->Dispatch(message, wParam, lParam);
  } catch (const FileError& e) {
    AppMessageBox(e.StandardText());
  } catch (const ArchiveError& e) {
    AppMessageBox(e.StandardText());
  } catch (const DataExchange::Refused&) {
    // A handler's own UpdateData call has already said why.
  } catch (const std::exception& e) {
    AppMessageBox(e.what());
  }
  // After an error WM_INITDIALOG still returns TRUE so the system sets the focus; every other
  // message gets default handling.
  return message == WM_INITDIALOG ? TRUE : FALSE;
}
