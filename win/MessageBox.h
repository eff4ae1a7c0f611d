// Every message the programs show a person goes through this seam. The dialog
// programs show modal boxes; the command-line tool prints the same texts to
// stderr; tests record them.
#pragma once

#include <string>
#include <vector>

enum class MessageKind {
  kApplication,  // OK only, warning icon, captioned with the program's name
  kService,      // OK only, no owner, captioned with a service name
};

struct ShownMessage {
  MessageKind kind;
  std::string caption;
  std::string text;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Show(const ShownMessage& message) = 0;
};

// The application message box: caption ApplicationTitle().
void AppMessageBox(const std::string& text);
// A message of the service steps, captioned with the service's name.
void ServiceMessageBox(const std::string& caption, const std::string& text);

// Installs a sink; nullptr restores the Win32 message boxes. Returns the
// previous sink.
MessageSink* SetMessageSink(MessageSink* sink);

// The program file's name without its extension: "Lumvex" for Lumvex.exe.
std::string ApplicationTitle();

// Keeps every message, for tests.
class RecordingMessageSink : public MessageSink {
 public:
  void Show(const ShownMessage& message) override { messages.push_back(message); }
  std::vector<ShownMessage> messages;
  std::vector<std::string> Texts() const;
};

// Prints "caption: text" lines to stderr, for the command-line tool.
class StderrMessageSink : public MessageSink {
 public:
  void Show(const ShownMessage& message) override;
};

// Installs a sink for the lifetime of a scope.
class ScopedMessageSink {
 public:
  explicit ScopedMessageSink(MessageSink* sink) : previous_(SetMessageSink(sink)) {}
  ~ScopedMessageSink() { SetMessageSink(previous_); }

 private:
  MessageSink* previous_;
};
