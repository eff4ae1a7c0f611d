// Feeds arbitrary bytes to the reader of the host's device configuration
// "Unitcfg.dat" and collects the class IDs of its records. Each input is read
// twice: once as a sound file, once with a read or seek error at an operation
// the input chooses, so that the error path (which keeps the records before
// the failing one) is walked as often as the normal one.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "packaging/UnitConfig.h"
#include "win/Errors.h"

namespace {

class MemoryConfig : public DeviceConfigSource {
 public:
  // failAt: the number of the operation that raises FileError; -1 for none.
  MemoryConfig(const uint8_t* data, size_t size, int failAt)
      : data_(data), size_(size), failAt_(failAt) {}

  size_t Read(void* out, size_t size) override {
    Operation();
    if (position_ >= int64_t(size_)) return 0;
    const size_t n = std::min(size, size_ - size_t(position_));
    std::memcpy(out, data_ + position_, n);
    position_ += int64_t(n);
    return n;
  }
  void SeekFromStart(int64_t offset) override {
    Operation();
    MoveTo(offset);
  }
  void Skip(int64_t offset) override {
    Operation();
    MoveTo(position_ + offset);
  }
  void Close() override {
    Operation();
    closed_ = true;
  }

  int operations() const { return operations_; }
  bool closed() const { return closed_; }

 private:
  void Operation() {
    if (closed_) std::abort();  // nothing touches a closed file
    if (operations_++ == failAt_) throw FileError(FileError::kHardIO, "Unitcfg.dat", 30);
  }
  void MoveTo(int64_t offset) {
    if (offset < 0) throw FileError(FileError::kBadSeek, "Unitcfg.dat", 131);
    position_ = offset;
  }

  const uint8_t* data_;
  size_t size_;
  int failAt_;
  int operations_ = 0;
  int64_t position_ = 0;
  bool closed_ = false;
};

// What holds for every result: a buffer of count slots, each class ID once
// and in the RPC runtime's 36-character form.
void Check(const DeviceRecords& records) {
  if (records.count < 0 || records.count > kMaxDeviceRecords) std::abort();
  if (records.buffer.size() != size_t(records.count) * kDeviceRecordSlotSize) std::abort();
  std::vector<std::string> ids;
  CollectDriverClassIds(records, ids);
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i].size() != 36) std::abort();
    for (size_t j = 0; j < i; ++j)
      if (ids[i] == ids[j]) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryConfig sound(data, size, -1);
  DeviceRecords records;
  ReadDeviceRecords(sound, records);
  if (!sound.closed()) std::abort();
  Check(records);

  // The same bytes with an error at one of the operations the sound read made.
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  MemoryConfig failing(data, size, int(hash % uint32_t(sound.operations())));
  DeviceRecords partial;
  if (ReadDeviceRecords(failing, partial)) std::abort();
  if (partial.count > records.count) std::abort();
  Check(partial);
  return 0;
}
