// zlib streams kept for many files: a deflater that makes exactly the bytes
// of compress() at the default level, and an inflater, each reset between
// files instead of being made anew. Pure byte work: no file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Receives output a piece at a time; may throw to stop the work.
using ByteSink = std::function<void(const uint8_t* data, size_t size)>;

class Deflater {
 public:
  Deflater();
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Starts a new stream with compress()'s level, window and memory level.
  void Reset();
  // Compresses size bytes; last marks the end of the file. Output goes to sink
  // only while the whole stream stays within limit bytes: false as soon as it
  // would pass it (the stream does not fit; nothing beyond the limit is given
  // to sink).
  bool Feed(const uint8_t* data, size_t size, bool last, uint64_t limit, const ByteSink& sink);
  // Bytes given to sink since Reset().
  uint64_t TotalOut() const { return totalOut_; }

  // One-shot form for a file held in memory: compresses size bytes into out
  // (capacity size). Returns the stream's length, or 0 when it does not fit.
  size_t CompressInto(const uint8_t* data, size_t size, uint8_t* out);

 private:
  struct State;
  std::unique_ptr<State> state_;
  uint64_t totalOut_ = 0;
};

class Inflater {
 public:
  enum class Result {
    kMore,  // the stream goes on
    kEnd,   // the stream ended with exactly the expected number of bytes
    kBad,   // not a zlib stream, a damaged one, or one that gives more or fewer bytes
  };

  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Starts a new stream that must give expected bytes.
  void Reset(uint64_t expected);
  // Inflates size bytes of the stream, giving the output to sink (which may
  // be empty, to only check the stream). Input after the end is ignored.
  Result Feed(const uint8_t* data, size_t size, const ByteSink& sink);
  uint64_t TotalOut() const { return totalOut_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  uint64_t expected_ = 0;
  uint64_t totalOut_ = 0;
  bool ended_ = false;
};
