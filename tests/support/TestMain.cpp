// Test programs run with every message recorded instead of shown, so that no
// test ever waits for a person to press OK.
#include <gtest/gtest.h>

#include "win/MessageBox.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
