// Whatever shows the progress of a long operation: a progress bar window
// driven with the standard progress messages, or a line on a console.
#pragma once

class ProgressTarget {
 public:
  virtual ~ProgressTarget() = default;
  // Lower and upper limit; a window keeps each as a 16-bit value.
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetPos(int position) = 0;
  virtual int GetPos() = 0;
  // The file being handled now; a window does not show it.
  virtual void SetCurrentFile(const char* /*path*/) {}
};
