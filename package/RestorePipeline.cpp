/*
 * Restores a package's files either on the calling thread or on worker threads that share one
 * mutex and one condition variable. Submit queues a task and counts its bytes and upper-cased
 * path. Work takes tasks from the front, writes them outside the lock and files each outcome under
 * its index. RunInOrder lets the caller write a file itself once earlier writes to that path are
 * done. TakeFinished gives the outcomes back in index order, and handedOver_ counts every entry
 * that Submit or Complete has been given.
 */
#include "package/RestorePipeline.h"

#include <exception>

#include "package/CapturePipeline.h"
#include "package/PackageRecord.h"
#include "package/RestoreFile.h"
#include "win/AnsiText.h"

RestorePipeline::RestorePipeline(int threads) {
  // A count of 0 or less takes the default; with one thread no worker starts, Parallel() is false
  // and Submit writes each file at once.
  if (threads <= 0) threads = CapturePipeline::DefaultThreads();
  if (threads <= 1) return;
  for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

RestorePipeline::~RestorePipeline() {
  {
    // Workers leave only when stopping is set and the queue is empty, so every queued task is
    // still written before the joins return.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

EntryOutcome RestorePipeline::Write(const RestoreTask& task, Inflater& inflater) {
  try {
    return WriteRestoredFile(task.path, task.status, task.storedLength, [&](const ByteSink& sink) {
      return UnpackStoredBytes(task.stored.data(), task.storedLength, task.status.size, inflater,
                               sink);
    });
  } catch (const std::exception& e) {
    EntryOutcome failed;
    failed.result = EntryResult::kFailed;
    failed.path = task.path;
    failed.reason = e.what();
    return failed;
  }
}

void RestorePipeline::Submit(RestoreTask task) {
  if (workers_.empty()) {
    const size_t index = task.index;
    Complete(index, Write(task, inflater_));
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits while the bytes in flight reach the budget, unless the queue is empty; otherwise a
  // single task larger than kBudget would wait forever.
  changed_.wait(lock, [&] { return bytesInFlight_ < kBudget || queue_.empty(); });
  bytesInFlight_ += int64_t(task.stored.size());
  pending_.insert(AnsiUpperKey(task.path));
  ++handedOver_;
  queue_.push_back(std::move(task));
  changed_.notify_all();
}

void RestorePipeline::RunInOrder(size_t index, const std::string& path,
                                 const std::function<EntryOutcome()>& work) {
  const std::string key = AnsiUpperKey(path);
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Keys are upper-cased, so two paths that differ only in case wait for each other.
    changed_.wait(lock, [&] { return pending_.count(key) == 0; });
  }
  Complete(index, work());
}

void RestorePipeline::Complete(size_t index, EntryOutcome outcome) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++handedOver_;
    finished_.emplace(index, std::move(outcome));
  }
  changed_.notify_all();
}

std::vector<std::pair<size_t, EntryOutcome>> RestorePipeline::TakeFinished(bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (wait) changed_.wait(lock, [&] { return finished_.size() + nextTaken_ >= handedOver_; });
  std::vector<std::pair<size_t, EntryOutcome>> taken;
  // Indices must run from 0 without gaps: with 0, 1 and 3 finished and nextTaken_ at 0, entries 0
  // and 1 are taken and 3 waits for 2.
  for (auto found = finished_.find(nextTaken_); found != finished_.end();
       found = finished_.find(nextTaken_)) {
    taken.emplace_back(found->first, std::move(found->second));
    finished_.erase(found);
    ++nextTaken_;
  }
  return taken;
}

void RestorePipeline::Work() {
  Inflater inflater;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    RestoreTask task = std::move(queue_.front());
    queue_.pop_front();
    const std::string key = AnsiUpperKey(task.path);
    // An earlier file for the same path is being written: this one follows it.
    changed_.wait(lock, [&] { return writing_.count(key) == 0; });
    writing_.insert(key);
    // The lock is dropped while writing, so Submit, Complete and TakeFinished go on meanwhile.
    lock.unlock();
    EntryOutcome outcome = Write(task, inflater);
    lock.lock();
    writing_.erase(key);
    // Removes one copy only, so another queued task for the same path still holds RunInOrder back.
    pending_.erase(pending_.find(key));
    // Bytes are counted until written, not just until taken, so the budget also covers files being
    // written.
    bytesInFlight_ -= int64_t(task.stored.size());
    finished_.emplace(task.index, std::move(outcome));
    changed_.notify_all();
  }
}
