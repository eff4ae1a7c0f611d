/*
 * Wraps zlib's deflate and inflate streams, each in a State with a 256 KiB output buffer that is
 * drained to a ByteSink. Reset must come before each stream: it clears the output count, and for
 * Inflater it also sets the expected length and the ended flag that Feed checks. Input longer than
 * 1 GiB is fed in pieces because zlib counts input in a uInt.
 */
#include "package/ZlibStream.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace {

constexpr size_t kOutputChunk = 256 * 1024;
// compress() is deflateInit() at this level, which takes these two.
constexpr int kWindowBits = MAX_WBITS;
constexpr int kMemoryLevel = 8;

uInt ChunkOf(size_t size) { return uInt(std::min<size_t>(size, 1u << 30)); }

}  // namespace

struct Deflater::State {
  z_stream stream{};
  std::vector<uint8_t> out = std::vector<uint8_t>(kOutputChunk);
};

Deflater::Deflater() : state_(std::make_unique<State>()) {
  // Any failure to set up the stream is reported as bad_alloc.
  if (deflateInit2(&state_->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, kMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::bad_alloc();
}

Deflater::~Deflater() { deflateEnd(&state_->stream); }

void Deflater::Reset() {
  deflateReset(&state_->stream);
  totalOut_ = 0;
}

bool Deflater::Feed(const uint8_t* data, size_t size, bool last, uint64_t limit,
                    const ByteSink& sink) {
  z_stream& s = state_->stream;
  // With size 0 the loop still runs once, so an empty last piece finishes the stream.
  do {
    const uInt chunk = ChunkOf(size);
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = chunk;
    data += chunk;
    size -= chunk;
    const int flush = last && size == 0 ? Z_FINISH : Z_NO_FLUSH;
    int result;
    do {
      s.next_out = state_->out.data();
      s.avail_out = uInt(state_->out.size());
      result = deflate(&s, flush);
      const size_t produced = state_->out.size() - s.avail_out;
      if (produced) {
        // Output that would pass limit ends the call with false before it reaches sink; bytes
        // given to sink earlier stay given.
        if (totalOut_ + produced > limit) return false;
        totalOut_ += produced;
        sink(state_->out.data(), produced);
      }
    } while (s.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  } while (size > 0);
  return true;
}

size_t Deflater::CompressInto(const uint8_t* data, size_t size, uint8_t* out) {
  Reset();
  z_stream& s = state_->stream;
  s.next_in = const_cast<Bytef*>(data);
  s.avail_in = uInt(size);
  s.next_out = out;
  s.avail_out = uInt(size);
  // With only size bytes of room, a stream that does not fit never reaches Z_STREAM_END, so the
  // result is 0: 600 bytes that deflate to 610 give 0.
  const int result = deflate(&s, Z_FINISH);
  return result == Z_STREAM_END ? size - s.avail_out : 0;
}

struct Inflater::State {
  z_stream stream{};
  std::vector<uint8_t> out = std::vector<uint8_t>(kOutputChunk);
};

Inflater::Inflater() : state_(std::make_unique<State>()) {
  if (inflateInit(&state_->stream) != Z_OK) throw std::bad_alloc();
}

Inflater::~Inflater() { inflateEnd(&state_->stream); }

void Inflater::Reset(uint64_t expected) {
  inflateReset(&state_->stream);
  expected_ = expected;
  totalOut_ = 0;
  ended_ = false;
}

Inflater::Result Inflater::Feed(const uint8_t* data, size_t size, const ByteSink& sink) {
  // Input fed after the stream's end is ignored.
  if (ended_) return Result::kEnd;
  z_stream& s = state_->stream;
  while (size > 0) {
    const uInt chunk = ChunkOf(size);
    s.next_in = const_cast<Bytef*>(data);
    s.avail_in = chunk;
    data += chunk;
    size -= chunk;
    for (;;) {
      s.next_out = state_->out.data();
      s.avail_out = uInt(state_->out.size());
      const int result = inflate(&s, Z_NO_FLUSH);
      const size_t produced = state_->out.size() - s.avail_out;
      if (produced) {
        // A stream that gives more than expected is bad before the excess reaches sink.
        if (totalOut_ + produced > expected_) return Result::kBad;
        totalOut_ += produced;
        // An empty sink checks the stream without writing anything.
        if (sink) sink(state_->out.data(), produced);
      }
      if (result == Z_STREAM_END) {
        ended_ = true;
        return totalOut_ == expected_ ? Result::kEnd : Result::kBad;
      }
      if (result != Z_OK && result != Z_BUF_ERROR) return Result::kBad;
      // All input is used and the buffer still has room, so all output is out; a Z_BUF_ERROR with
      // room left means zlib needs more input.
      if (s.avail_in == 0 && s.avail_out != 0) break;
      if (result == Z_BUF_ERROR && s.avail_out != 0) break;
    }
  }
  return Result::kMore;
}
