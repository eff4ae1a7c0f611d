/*
 * Keeps one buffer that serves whichever direction the mode chose: storing, end_ counts bytes
 * waiting to be flushed; loading, begin_ to end_ is the unread window. streamPosition_ caches the
 * stream offset the buffer is measured from, its start when storing and its end when loading. It
 * is asked of the stream once, lazily, and then kept current by each stream call, so Position,
 * Seek and PatchDword work out offsets without asking the stream again. Integers are
 * little-endian; strings carry the prefix that EncodeStringPrefix builds and ReadString parses.
 */
#include "win/Archive.h"

#include <cstring>

#include "win/CodePage.h"
#include "win/Errors.h"

// A zero size falls back to the default, since with an empty buffer Write would flush and copy
// nothing forever.
Archive::Archive(ByteStream& stream, Mode mode, size_t bufferSize)
    : stream_(stream), mode_(mode), buffer_(bufferSize ? bufferSize : kDefaultBufferSize) {}

void Archive::Write(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    // A full buffer is written out before more is copied, so a block larger than the buffer goes
    // through it in buffer-sized pieces.
    if (end_ == buffer_.size()) Flush();
    size_t n = std::min(size, buffer_.size() - end_);
    std::memcpy(buffer_.data() + end_, p, n);
    end_ += n;
    p += n;
    size -= n;
  }
}

void Archive::FillBuffer() {
  begin_ = 0;
  // The offset is taken before the read: when it is not yet cached, StreamPosition asks the
  // stream, and asking after the read would count the bytes twice.
  const int64_t at = StreamPosition();
  end_ = stream_.Read(buffer_.data(), buffer_.size());
  streamPosition_ = at + int64_t(end_);
}

size_t Archive::Read(void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    if (begin_ == end_) {
      // Large blocks go straight from the stream, past the buffer.
      if (size - done >= buffer_.size()) {
        begin_ = end_ = 0;  // the buffer no longer holds the bytes around the position
        const int64_t at = StreamPosition();
        // Only reached with the buffer empty, so no buffered byte is skipped; a short read here
        // means end of file, hence the break.
        size_t n = stream_.Read(p + done, size - done);
        streamPosition_ = at + int64_t(n);
        done += n;
        break;
      }
      FillBuffer();
      // An empty fill is end of file: the loop stops and the caller gets fewer bytes than asked.
      if (end_ == 0) break;
    }
    size_t n = std::min(size - done, end_ - begin_);
    std::memcpy(p + done, buffer_.data() + begin_, n);
    begin_ += n;
    done += n;
  }
  return done;
}

void Archive::ReadExactly(void* data, size_t size) {
  if (Read(data, size) != size) ThrowEndOfFile();
}

void Archive::ThrowEndOfFile() const { throw ArchiveError(ArchiveError::kEndOfFile, FileName()); }

void Archive::WriteByte(uint8_t value) { Write(&value, 1); }

void Archive::WriteWord(uint16_t value) {
  uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
  Write(b, 2);
}

void Archive::WriteDword(uint32_t value) {
  uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  Write(b, 4);
}

uint8_t Archive::ReadByte() {
  uint8_t b;
  ReadExactly(&b, 1);
  return b;
}

uint16_t Archive::ReadWord() {
  uint8_t b[2];
  ReadExactly(b, 2);
  return uint16_t(b[0] | (b[1] << 8));
}

uint32_t Archive::ReadDword() {
  uint8_t b[4];
  ReadExactly(b, 4);
  return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

std::vector<uint8_t> EncodeStringPrefix(uint32_t n) {
  // 0xFF is the escape byte, and 0xFFFE and 0xFFFF are markers in the 16-bit field, so each form
  // stops below them: 10 gives 0A, 300 gives FF 2C 01, 70000 gives FF FF FF 70 11 01 00.
  if (n < 0xFF) return {uint8_t(n)};
  if (n < 0xFFFE) return {0xFF, uint8_t(n), uint8_t(n >> 8)};
  return {0xFF, 0xFF, 0xFF, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
}

void Archive::WriteString(const std::string& text) {
  std::vector<uint8_t> prefix = EncodeStringPrefix(uint32_t(text.size()));
  Write(prefix.data(), prefix.size());
  Write(text.data(), text.size());
}

std::string Archive::ReadString() {
  bool wide = false;
  uint32_t length = 0;
  int prefixSize = 0;
  // Trace: FF 2C 01 gives length 300 with prefixSize 3; FF FE FF then 05 marks a wide string of 5
  // UTF-16 units, 10 bytes, with prefixSize 4.
  for (;;) {
    uint8_t first = ReadByte();
    ++prefixSize;
    if (first < 0xFF) {
      length = first;
      break;
    }
    uint16_t word = ReadWord();
    prefixSize += 2;
    if (word == 0xFFFE) {
      // UTF-16 marker: a prefix by the same rule follows, counting characters.
      if (wide) ThrowEndOfFile();  // two markers in a row: no writer does that
      wide = true;
      continue;
    }
    if (word == 0xFFFF) {
      length = ReadDword();
      prefixSize += 4;
    } else {
      length = word;
    }
    break;
  }
  // The length comes from the file: it is held against what the file has
  // left before any memory is taken for it, so that a damaged length (up to
  // 4 GiB, or 8 GiB of UTF-16) is an error that names the file, never an
  // allocation.
  const uint64_t bytes = wide ? uint64_t(length) * 2 : length;
  const int64_t remaining = Remaining();
  // A Remaining of -1 means the stream cannot tell its length, so this check is skipped and only
  // ReadExactly catches a short file; Position() - prefixSize is where the prefix began.
  if (remaining >= 0 && bytes > uint64_t(remaining)) {
    throw ArchiveError(ArchiveError::kEndOfFile, FileName())
        .At("string at byte offset " + std::to_string(Position() - prefixSize) + " claims " +
            std::to_string(bytes) + " bytes, " + std::to_string(remaining) + " remain");
  }
  if (!wide) {
    std::string text(length, '\0');
    ReadExactly(text.data(), length);
    return text;
  }
  std::u16string units(length, u'\0');
  std::vector<uint8_t> raw(bytes);
  ReadExactly(raw.data(), raw.size());
  // Each unit is a little-endian byte pair; the result is handed back as ANSI text.
  for (size_t i = 0; i < length; ++i) units[i] = char16_t(raw[2 * i] | (raw[2 * i + 1] << 8));
  return WideToAnsi(units);
}

void Archive::Flush() {
  // Only a storing archive has bytes to write; the stream offset is taken first for the same
  // reason as in FillBuffer.
  if (mode_ == kStore && end_ > 0) {
    size_t n = end_;
    end_ = 0;
    const int64_t at = StreamPosition();
    stream_.Write(buffer_.data(), n);
    streamPosition_ = at + int64_t(n);
  }
}

void Archive::Close() {
  // A second Close does nothing.
  if (closed_) return;
  Flush();
  closed_ = true;
}

void Archive::Seek(int64_t position) {
  // Storing: buffered bytes belong at the old position, so they are flushed before the stream
  // moves.
  if (mode_ == kStore) {
    Flush();
    stream_.SeekTo(position);
    streamPosition_ = position;
    return;
  }
  // Loading: the buffer covers bufferStart up to StreamPosition, so a target inside it, its end
  // included, is reached by moving begin_ alone. Example: 4096 bytes buffered ending at 8192 and a
  // seek to 5000 set begin_ to 904.
  const int64_t bufferStart = StreamPosition() - int64_t(end_);
  if (position >= bufferStart && position <= bufferStart + int64_t(end_)) {
    begin_ = size_t(position - bufferStart);
    return;
  }
  stream_.SeekTo(position);
  streamPosition_ = position;
  begin_ = end_ = 0;
}

void Archive::PatchDword(int64_t position, uint32_t value) {
  const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                        uint8_t(value >> 24)};
  // Storing: buffered bytes start at StreamPosition, so a dword wholly among them is patched in
  // memory; otherwise it goes to the stream, which is sent back to where the next flush expects
  // it.
  const int64_t bufferStart = StreamPosition();
  if (position >= bufferStart && position + 4 <= bufferStart + int64_t(end_)) {
    std::memcpy(buffer_.data() + (position - bufferStart), b, 4);
    return;
  }
  Flush();
  const int64_t here = StreamPosition();
  stream_.SeekTo(position);
  stream_.Write(b, 4);
  stream_.SeekTo(here);
}

int64_t Archive::StreamPosition() const {
  // A negative cache means not yet known; after this one question every stream call keeps the
  // value current.
  if (streamPosition_ < 0) streamPosition_ = stream_.Position();
  return streamPosition_;
}

int64_t Archive::Position() const {
  // Storing, the waiting bytes lie after the stream offset; loading, the unread ones lie before
  // it, e.g. offset 8192 with 4096 buffered and 1000 read gives 5096.
  if (mode_ == kStore) return StreamPosition() + int64_t(end_);
  return StreamPosition() - int64_t(end_ - begin_);
}

int64_t Archive::Remaining() const {
  // A file being read does not change length: it is asked once.
  if (mode_ == kStore) length_ = kUnknownLength;
  if (length_ == kUnknownLength) length_ = stream_.Length();
  const int64_t length = length_;
  if (length < 0) return -1;
  int64_t left = length - Position();
  // Clamped at zero when the position is past the end, as after a seek beyond it.
  return left < 0 ? 0 : left;
}
