// Writes the files of a package on worker threads while the loader reads
// the records in order: the loader maps each record and hands its stored
// bytes over, workers inflate and write, and the outcomes come back in the
// package's order. Files with the same target are written one after the
// other, in the package's order, so the last one wins as it would with one
// thread. Memory in flight is bounded by a budget; a record too large to
// hold is streamed by the loader itself.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "package/EntryOutcome.h"
#include "package/ZlibStream.h"
#include "win/FileStatus.h"

struct RestoreTask {
  size_t index = 0;
  std::string path;
  FileStatus status;
  int32_t storedLength = 0;
  std::vector<uint8_t> stored;
};

class RestorePipeline {
 public:
  // Stored bytes that may wait for a worker before the loader pauses.
  static constexpr int64_t kBudget = int64_t(64) << 20;
  // Records whose stored form is larger are streamed from the package.
  static constexpr int64_t kInMemoryLimit = int64_t(8) << 20;

  // threads 1 writes every file on the calling thread; 0 one per processor.
  explicit RestorePipeline(int threads);
  ~RestorePipeline();
  RestorePipeline(const RestorePipeline&) = delete;
  RestorePipeline& operator=(const RestorePipeline&) = delete;

  bool Parallel() const { return !workers_.empty(); }
  // Hands a record's stored bytes to a worker (or writes the file at once
  // with one thread). Waits while the bytes in flight pass the budget.
  void Submit(RestoreTask task);
  // Runs work on the calling thread once every file handed over before for
  // the same path is written; its outcome is the entry's.
  void RunInOrder(size_t index, const std::string& path, const std::function<EntryOutcome()>& work);
  // An entry whose outcome is known without writing anything.
  void Complete(size_t index, EntryOutcome outcome);
  // The outcomes of the entries from the next one not yet taken onwards, as
  // far as they are finished, in order. With wait, waits for all of them.
  std::vector<std::pair<size_t, EntryOutcome>> TakeFinished(bool wait = false);

 private:
  void Work();
  EntryOutcome Write(const RestoreTask& task, Inflater& inflater);

  Inflater inflater_;  // the calling thread's
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RestoreTask> queue_;
  std::map<size_t, EntryOutcome> finished_;
  std::multiset<std::string> pending_;  // paths queued or being written
  std::set<std::string> writing_;       // paths being written
  size_t nextTaken_ = 0;
  size_t handedOver_ = 0;  // entries submitted or completed
  int64_t bytesInFlight_ = 0;
  bool stopping_ = false;
};
