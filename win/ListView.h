// A report-style list view control ("SysListView32"): rows of texts.
#pragma once

#include <string>

#include "win/Window.h"

class ListView : public Window {
 public:
  // format is LVCFMT_LEFT, LVCFMT_CENTER or LVCFMT_RIGHT.
  void InsertColumn(int column, const std::string& title, int width, int format);
  // Inserts a row with text in column 0 at position row; returns its position.
  int InsertRow(int row, const std::string& text);
  void SetCell(int row, int column, const std::string& text);
  std::string Cell(int row, int column) const;
  // The next selected row after row (-1 searches from the top); -1 when none.
  int NextSelected(int row = -1) const;
  void Select(int row, bool selected);
  void DeleteRow(int row);
  int RowCount() const;
};
