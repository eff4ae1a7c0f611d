#include "package/CapturePipeline.h"

#include <exception>

#include "win/AnsiText.h"

namespace {

// Results may run this far ahead of the writer, in entries, whatever their size.
constexpr size_t kMaxAhead = 4096;

}  // namespace

int CapturePipeline::DefaultThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(n);
}

CapturePipeline::CapturePipeline(std::vector<std::string> paths, int threads)
    : paths_(std::move(paths)) {
  if (threads <= 0) threads = DefaultThreads();
  if (threads <= 1 || paths_.size() <= 1) return;
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

CapturePipeline::~CapturePipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

CapturedFile CapturePipeline::Take(size_t index) {
  if (workers_.empty()) return CaptureFile(paths_[index], deflater_, kInMemoryCaptureLimit);
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ready_.count(index) != 0; });
  auto found = ready_.find(index);
  CapturedFile captured = std::move(found->second);
  ready_.erase(found);
  waitingBytes_ -= int64_t(captured.stored.size());
  // Everything before index has been taken: results may run ahead from here.
  lock.unlock();
  changed_.notify_all();
  return captured;
}

void CapturePipeline::Work() {
  Deflater deflater;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // A worker waits while the results ahead of the writer are many or large;
    // the writer always waits on the lowest index not yet taken, which is
    // claimed before any other, so the wait ends.
    changed_.wait(lock, [&] {
      return stopping_ || nextClaim_ >= paths_.size() ||
             (waitingBytes_ < kBudget && ready_.size() < kMaxAhead);
    });
    if (stopping_ || nextClaim_ >= paths_.size()) return;
    const size_t index = nextClaim_++;
    const std::string key = AnsiUpperKey(paths_[index]);
    changed_.wait(lock, [&] { return reading_.count(key) == 0; });
    reading_.insert(key);
    lock.unlock();
    CapturedFile captured;
    try {
      captured = CaptureFile(paths_[index], deflater, kInMemoryCaptureLimit, true);
    } catch (const std::exception& e) {
      captured.outcome.result = EntryResult::kFailed;
      captured.outcome.path = paths_[index];
      captured.outcome.reason = e.what();
    }
    lock.lock();
    reading_.erase(reading_.find(key));
    waitingBytes_ += int64_t(captured.stored.size());
    ready_.emplace(index, std::move(captured));
    changed_.notify_all();
  }
}
