// A progress bar control ("msctls_progress32") driven with the standard
// progress messages. It is also a ProgressTarget, so that a package can
// report its progress straight to the bar of a dialog.
#pragma once

#include "win/Progress.h"
#include "win/Window.h"

class ProgressControl : public SubclassedWindow, public ProgressTarget {
 public:
  // PBM_SETRANGE: both limits as 16-bit values.
  void SetRange(int lower, int upper) override;
  void SetPos(int position) override;
  int GetPos() override;
  // PBM_GETRANGE.
  void GetRange(int& lower, int& upper) const;

 protected:
  // The standard control paints itself; subclasses may answer messages.
  bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
};
