// Captures the files of a package on worker threads while the writer takes
// them in the package's order: the package is the same byte for byte,
// whatever the number of threads. Memory in flight is bounded: results wait
// for the writer only up to a budget, and a file too large to hold is left
// for the writer to stream.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "package/FileCapture.h"

class CapturePipeline {
 public:
  // Stored bytes that may wait for the writer before workers pause.
  static constexpr int64_t kBudget = int64_t(64) << 20;

  // threads 1 captures each file on the calling thread when it is taken;
  // 0 means one per processor.
  CapturePipeline(std::vector<std::string> paths, int threads);
  ~CapturePipeline();
  CapturePipeline(const CapturePipeline&) = delete;
  CapturePipeline& operator=(const CapturePipeline&) = delete;

  // The capture of paths[index]; indexes are taken in increasing order.
  CapturedFile Take(size_t index);

  static int DefaultThreads();

 private:
  void Work();

  std::vector<std::string> paths_;
  Deflater deflater_;  // the calling thread's, with one thread
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t nextClaim_ = 0;
  std::map<size_t, CapturedFile> ready_;
  int64_t waitingBytes_ = 0;
  // Paths being read now, by their upper-case form: a file listed twice is
  // not opened by two workers at once, as each opens it exclusively.
  std::multiset<std::string> reading_;
  bool stopping_ = false;
};
