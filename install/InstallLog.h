// The log of an install or uninstall run without a person: UTF-8 text, one
// time-stamped line per step, written and flushed as the work goes, so that
// a run that breaks off leaves what happened so far.
//
// The step functions of the installer report each step through LogStep and
// LogFailedStep. Those do nothing until a StepSink is installed, so the
// dialog's sequences write no log and behave as before.
#pragma once

#include <functional>
#include <string>

#include "package/Package.h"
#include "win/MessageBox.h"

class StepSink {
 public:
  virtual ~StepSink() = default;
  virtual void Step(bool failed, const std::string& text) = 0;
};

// A step done (or a fact worth a line); texts are ANSI (GBK) like every text
// of the program.
void LogStep(const std::string& text);
// A step that failed: it makes the run's exit code 1603.
void LogFailedStep(const std::string& text);

// Installs a sink; nullptr ends logging. Returns the previous sink.
StepSink* SetStepSink(StepSink* sink);

class ScopedStepSink {
 public:
  explicit ScopedStepSink(StepSink* sink) : previous_(SetStepSink(sink)) {}
  ~ScopedStepSink() { SetStepSink(previous_); }
  ScopedStepSink(const ScopedStepSink&) = delete;
  ScopedStepSink& operator=(const ScopedStepSink&) = delete;

 private:
  StepSink* previous_;
};

// The log: takes the steps, the messages a person would have seen and the
// entries as they are restored, and counts them for the summary line.
class InstallLog : public StepSink, public MessageSink, public EntryListener {
 public:
  InstallLog() = default;
  ~InstallLog() override;
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  // Opens path for appending, creating it (not its directory) when needed.
  // False when it cannot be opened; the log then writes to the echo alone.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  // Each line, time stamp included, is also given to echo (ANSI text).
  void SetEcho(std::function<void(const std::string&)> echo) { echo_ = std::move(echo); }
  // Messages are also passed on to this sink (a box for a person), when set.
  void SetMessageForward(MessageSink* forward) { forward_ = forward; }

  void Line(const std::string& text);
  void Step(bool failed, const std::string& text) override;
  void Show(const ShownMessage& message) override;
  void EntryDone(const PackageEntry& entry, const EntryOutcome& outcome) override;
  // "summary: ..." with the counts and the exit code.
  void Summary(int exitCode);

  int entriesRestored = 0;
  int entriesFailed = 0;
  int steps = 0;
  int failedSteps = 0;
  int messages = 0;

 private:
  void* file_ = nullptr;  // a Windows file handle
  std::string path_;
  std::function<void(const std::string&)> echo_;
  MessageSink* forward_ = nullptr;
};

// "2026-12-17 07:45:12.345", local time.
std::string LogTimeStamp();
