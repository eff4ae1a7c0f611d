/*
 * Routes every shown message to the one installed sink or, when there is none, to a Win32 message
 * box chosen by kind. The sink pointer is process-wide state that SetMessageSink swaps and
 * returns, so a caller can put the previous one back.
 */
#include "win/MessageBox.h"

#include <windows.h>

#include "win/Console.h"

namespace {

MessageSink* g_sink = nullptr;

void ShowWin32(const ShownMessage& message) {
  if (message.kind == MessageKind::kApplication) {
    // Owned by the active window of this thread (the open dialog), as a
    // framework's application message box is.
    MessageBoxA(GetActiveWindow(), message.text.c_str(), message.caption.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
  } else {
    // A service message has no owner window and no icon.
    MessageBoxA(nullptr, message.text.c_str(), message.caption.c_str(), MB_OK);
  }
}

void Show(const ShownMessage& message) {
  if (g_sink)
    g_sink->Show(message);
  else
    ShowWin32(message);
}

}  // namespace

void AppMessageBox(const std::string& text) {
  Show({MessageKind::kApplication, ApplicationTitle(), text});
}

void ServiceMessageBox(const std::string& caption, const std::string& text) {
  Show({MessageKind::kService, caption, text});
}

MessageSink* SetMessageSink(MessageSink* sink) {
  MessageSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

std::string ApplicationTitle() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name = path;
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  size_t dot = name.rfind('.');
  // The extension is cut only after the folder is removed, so C:\a.b\Tool.exe gives Tool and a dot
  // in a folder name is left alone.
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(m.text);
  return texts;
}

void StderrMessageSink::Show(const ShownMessage& message) {
  ErrorLine(message.caption + ": " + message.text);
}
