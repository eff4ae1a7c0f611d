// Test programs never show a message box. A test that expects messages
// records them with its own sink (RecordingMessageSink in a
// ScopedMessageSink); any other message fails the running test with its
// caption and text and returns at once, instead of waiting for a person to
// press OK until the test's time-out.
#include <gtest/gtest.h>

#include "win/MessageBox.h"

namespace {

class UnexpectedMessageSink : public MessageSink {
 public:
  void Show(const ShownMessage& message) override {
    ADD_FAILURE() << "unexpected message, caption \"" << message.caption << "\": " << message.text;
  }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  UnexpectedMessageSink unexpected;
  SetMessageSink(&unexpected);
  return RUN_ALL_TESTS();
}
