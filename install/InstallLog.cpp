/*
 * Routes the installer's step reports to one process-wide sink and implements the install log,
 * which counts steps, messages and restored or failed entries. LogStep and LogFailedStep reach a
 * log only while SetStepSink or ScopedStepSink has installed it. Every kind of report ends in
 * InstallLog::Line, which appends a time-stamped UTF-8 line to the file when it opened and hands
 * the ANSI line to the echo.
 */
#include "install/InstallLog.h"

#include <windows.h>

#include <cstdio>

#include "win/CodePage.h"

namespace {

// One pointer for the whole process; while it is null every step report is dropped.
StepSink* g_stepSink = nullptr;

}  // namespace

void LogStep(const std::string& text) {
  if (g_stepSink) g_stepSink->Step(false, text);
}

void LogFailedStep(const std::string& text) {
  if (g_stepSink) g_stepSink->Step(true, text);
}

StepSink* SetStepSink(StepSink* sink) {
  // Returning the old sink lets ScopedStepSink put it back, so sinks nest.
  StepSink* previous = g_stepSink;
  g_stepSink = sink;
  return previous;
}

std::string LogTimeStamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char text[32];
  // For example, 5 ms past 07:45:12 prints ".005". The 23 characters and the NUL fit in the 32
  // bytes.
  snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
           t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return text;
}

InstallLog::~InstallLog() {
  if (file_) CloseHandle(HANDLE(file_));
}

bool InstallLog::Open(const std::string& path) {
  // Reopening closes the earlier file first. After a failed open no file is held, and lines go to
  // the echo alone.
  if (file_) CloseHandle(HANDLE(file_));
  file_ = nullptr;
  path_ = path;
  // Shared for reading, so that the log can be watched while it grows.
  HANDLE h = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  file_ = h;
  return true;
}

void InstallLog::Line(const std::string& text) {
  const std::string line = LogTimeStamp() + "  " + text;
  if (file_) {
    // Straight to the system, one write per line: nothing waits in a buffer
    // of this process when it ends early.
    const std::string bytes = AnsiToUtf8(line) + "\r\n";
    DWORD written = 0;
    // The write's result is not checked, so a line that cannot be written is dropped and the run
    // goes on.
    WriteFile(HANDLE(file_), bytes.data(), DWORD(bytes.size()), &written, nullptr);
  }
  // The echo gets the ANSI line without the line break.
  if (echo_) echo_(line);
}

void InstallLog::Step(bool failed, const std::string& text) {
  ++steps;
  if (failed) ++failedSteps;
  // A failed step counts in both steps and failedSteps.
  Line(failed ? "FAILED " + text : text);
}

void InstallLog::Show(const ShownMessage& message) {
  ++messages;
  Line("message (" + message.caption + "): " + message.text);
  if (forward_) forward_->Show(message);
}

void InstallLog::EntryDone(const PackageEntry& entry, const EntryOutcome& outcome) {
  if (outcome.Done()) {
    ++entriesRestored;
    Line("restored " + outcome.path + " (" + std::to_string(outcome.size) + " bytes)");
  } else {
    ++entriesFailed;
    Line("FAILED entry " + entry.fileName + " " + EntryResultName(outcome.result) + ": " +
         DescribeOutcome(outcome));
  }
}

void InstallLog::Summary(int exitCode) {
  Line("summary: " + std::to_string(entriesRestored) + " entries restored, " +
       std::to_string(entriesFailed) + " failed; " + std::to_string(steps) + " steps, " +
       std::to_string(failedSteps) + " failed; messages: " + std::to_string(messages) +
       "; exit code " + std::to_string(exitCode));
}
