// The percentage bar: what a position shows (table), and the real control,
// subclassed, painted into a bitmap and read back pixel by pixel.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "ui/PercentProgressCtrl.h"

namespace {

// One expected layout: the control width in pixels and the range and position given to it, then
// the fill width, whole percent, label text and whether the label is drawn in the on-bar colour.
struct LayoutCase {
  int width, lower, upper, position;
  int fillWidth, percent;
  const char* text;
  bool textOnBar;
};

// Worked cases: width 300, range 0..3, position 1 gives 300/3 = 100 pixels and 33 percent; range
// 10..20 at 15 gives 15/10, so the fill of 150 runs past the 100-pixel width.
TEST(PercentLayout, TruncatesRatioAndSwitchesTextColourAtHalfWidth) {
  const LayoutCase cases[] = {
      {100, 0, 10, 0, 0, 0, "0%", false},
      {100, 0, 10, 10, 100, 100, "100%", true},
      {100, 0, 100, 49, 49, 49, "49%", false},
      {100, 0, 100, 50, 50, 50, "50%", true},
      // Floating-point quotients truncated toward zero.
      {100, 0, 100, 29, 28, 28, "28%", false},
      {100, 0, 100, 57, 56, 56, "56%", true},
      {100, 0, 100, 58, 57, 57, "57%", true},
      {300, 0, 3, 1, 100, 33, "33%", false},
      {300, 0, 3, 2, 200, 66, "66%", true},
      // The lower limit is not taken off the position.
      {100, 10, 20, 15, 150, 150, "150%", true},
      // An empty range shows nothing done.
      {100, 0, 0, 0, 0, 0, "0%", false},
      {100, 5, 5, 5, 0, 0, "0%", false},
      // Odd width: half is rounded down, so 50 of 101 already counts as half.
      {101, 0, 101, 50, 50, 49, "49%", true},
  };
  for (const LayoutCase& c : cases) {
    // The trace names the inputs, so a failing comparison points to its row of the table.
    SCOPED_TRACE(testing::Message() << "width " << c.width << " range " << c.lower << ".."
                                    << c.upper << " position " << c.position);
    PercentLayout got = LayOutPercent(c.width, c.lower, c.upper, c.position);
    EXPECT_EQ(got.fillWidth, c.fillWidth);
    EXPECT_EQ(got.percent, c.percent);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.textOnBar, c.textOnBar);
  }
}

// The tests expect this colour wherever the bar is not filled and no text is drawn, so it is also
// set as the canvas DC's background colour.
constexpr COLORREF kBackground = RGB(192, 192, 192);

// A 32-bit bitmap that a control paints into, read back as COLORREFs.
class Canvas {
 public:
  // Allocates a memory DC with a 32-bit DIB section selected, so the control can paint into it and
  // the test can read its pixels directly through bits_.
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at bits_[y * width_], as At
    // assumes.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ =
        CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    SetBkColor(dc_, kBackground);
  }
  // The original bitmap is put back before the DIB is deleted, because a bitmap still selected
  // into a DC should not be deleted.
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const {
    // GDI may batch drawing calls; flushing first makes sure the pixels read are the ones painted.
    GdiFlush();
    uint32_t p = bits_[y * width_ + x];
    // A 32-bit DIB pixel holds blue in the low byte and red in bits 16 to 23, so it is reordered
    // into a COLORREF for comparison with RGB values.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // Pixels of exactly this colour in columns [from, to).
  int Count(COLORREF colour, int from, int to) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = from; x < to; ++x) n += At(x, y) == colour;
    return n;
  }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  uint32_t* bits_ = nullptr;
};

// A real progress control, 100 by 20 pixels, with the percentage painting.
class PercentBar : public testing::Test {
 protected:
  // The parent is a never-shown popup; WM_PRINTCLIENT paints into the given DC, so no visible
  // window is needed.
  void SetUp() override {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
    HWND control = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH, 0, 0, 100, 20,
                                   parent_, nullptr, nullptr, nullptr);
    // ASSERT in SetUp stops the test before Attach when the progress class could not be created.
    ASSERT_NE(control, nullptr);
    bar_.Attach(control);
  }
  // Destroying the parent also destroys the child control.
  void TearDown() override { DestroyWindow(parent_); }

  // Paints through the control's own message handling, as a window would be
  // printed, so that the subclass is exercised too.
  void PaintAt(int upper, int position, Canvas& canvas) {
    bar_.SetRange(0, upper);
    bar_.SetPos(position);
    // The control paints its client area into the canvas's DC, using the range and position just
    // set.
    SendMessageA(bar_.handle(), WM_PRINTCLIENT, WPARAM(canvas.dc()), PRF_CLIENT);
  }

  HWND parent_ = nullptr;
  PercentProgressCtrl bar_;
};

TEST_F(PercentBar, FillsFromTheLeftInBarColourAndLeavesTheRestInBackground) {
  Canvas canvas(100, 20);
  // Position 30 of 100 on a 100-pixel bar fills columns 0 to 29, so column 30 is the first
  // background pixel.
  PaintAt(100, 30, canvas);
  for (int y : {0, 10, 19}) {
    EXPECT_EQ(canvas.At(0, y), kPercentBarColour);
    EXPECT_EQ(canvas.At(29, y), kPercentBarColour);
    EXPECT_EQ(canvas.At(30, y), kBackground);
    EXPECT_EQ(canvas.At(49, y), kBackground) << "no text before the middle";
  }
  EXPECT_EQ(canvas.At(99, 19), kBackground);
}

TEST_F(PercentBar, TextIsBarColouredBelowHalfAndWhiteFromHalfOn) {
  Canvas below(100, 20);
  PaintAt(100, 49, below);
  // At 49% the bar ends at column 48, and the text starts at column 50, so all 20 rows of column
  // 49 stay background.
  EXPECT_EQ(below.Count(kBackground, 49, 50), 20) << "column 49: background between bar and text";
  EXPECT_GT(below.Count(kPercentBarColour, 50, 100), 0) << "49%: text in the bar colour";
  EXPECT_EQ(below.Count(kPercentTextOnBar, 0, 100), 0);

  Canvas half(100, 20);
  PaintAt(100, 50, half);
  // Position 50 of 100 fills columns 0 to 49 over 20 rows, which is 1000 pixels.
  EXPECT_EQ(half.Count(kPercentBarColour, 0, 50), 50 * 20) << "bar fills exactly half";
  EXPECT_GT(half.Count(kPercentTextOnBar, 50, 100), 0) << "50%: white text";
  EXPECT_EQ(half.Count(kPercentBarColour, 50, 100), 0);
}

TEST_F(PercentBar, FullBarCarriesWhiteTextStartingAtTheMiddle) {
  Canvas canvas(100, 20);
  // Position 7 of 7 fills all 100 columns, so no background pixel may remain anywhere.
  PaintAt(7, 7, canvas);
  EXPECT_EQ(canvas.Count(kPercentTextOnBar, 0, 50), 0) << "the text is not centred";
  EXPECT_GT(canvas.Count(kPercentTextOnBar, 50, 100), 0);
  EXPECT_EQ(canvas.Count(kBackground, 0, 100), 0);
}

TEST_F(PercentBar, EmptyRangePaintsNoBar) {
  Canvas canvas(100, 20);
  // An upper limit of 0 gives an empty range; the left half stays background and the label "0%" is
  // drawn in the bar colour.
  PaintAt(0, 0, canvas);
  EXPECT_EQ(canvas.Count(kBackground, 0, 50), 50 * 20);
  EXPECT_GT(canvas.Count(kPercentBarColour, 50, 100), 0) << "0% in the bar colour";
}

TEST_F(PercentBar, IsAProgressTargetOverTheControlsMessages) {
  // Calls go through the ProgressTarget base; PBM_GETPOS then reads the control itself, which
  // shows that the calls reached the window.
  ProgressTarget& target = bar_;
  target.SetRange(0, 40);
  target.SetPos(12);
  EXPECT_EQ(SendMessageA(bar_.handle(), PBM_GETPOS, 0, 0), 12);
  EXPECT_EQ(target.GetPos(), 12);
  int lower = -1, upper = -1;
  bar_.GetRange(lower, upper);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 40);
}

}  // namespace
