/*
 * Checks a WAV file's header before SDL loads it. It reads the RIFF header, then walks the chunks
 * one by one with positioned reads. It rejects the file if any chunk up to the first "data" chunk
 * reaches past the end of the file, or if the "fmt " chunk is short or its channel count, sample
 * rate or bit depth falls outside the wav_bounds.h limits. It also rejects the file if "data"
 * comes before "fmt ". Chunks after the first "data" chunk are not looked at.
 */
#include "platform/device/wav_bounds.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "common/regular_file.h"

namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;  // "RIFF", its size, "WAVE"
constexpr std::uint64_t kChunkHeaderSize = 8;  // name and size
constexpr std::uint32_t kFormatFieldsSize = 16;

// Only the top byte is cast to unsigned before shifting: the lower three, promoted to int, fit
// without reaching the sign bit.
std::uint32_t little32(const unsigned char* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
std::uint32_t little16(const unsigned char* bytes) { return bytes[0] | bytes[1] << 8; }

// Refuses a range reaching past the size recorded when the file was opened. It then loops, since
// pread may return fewer bytes than asked; 0 (the file ended early) or an error gives false.
bool readAt(const RegularFile& file, std::uint64_t offset, unsigned char* buffer,
            std::size_t count) {
  if (offset + count > file.size) return false;
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(file.descriptor, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// `fields` is the start of the "fmt " chunk's body. It reads the channel count at byte 2, the
// sample rate at 4 and the bits per sample at 14; the format tag at byte 0 is not checked.
bool formatWithinBounds(const unsigned char* fields) {
  const std::uint32_t channels = little16(fields + 2);
  const std::uint32_t rate = little32(fields + 4);
  const std::uint32_t bits = little16(fields + 14);
  const bool sampleSize =
      bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 64;
  return channels >= 1 && channels <= kMaxWavChannels && rate >= kMinWavSampleRate &&
         rate <= kMaxWavSampleRate && sampleSize;
}

}  // namespace

bool wavFileWithinBounds(const std::string& path) {
  RegularFile file;
  int error = 0;
  if (openRegularFile(path, file, error) != OpenResult::Opened) return false;
  unsigned char header[kRiffHeaderSize];
  if (!readAt(file, 0, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0)
    return false;
  bool formatSeen = false;
  // The walk stops once fewer than 8 bytes, a chunk header, remain.
  for (std::uint64_t offset = kRiffHeaderSize; offset + kChunkHeaderSize <= file.size;) {
    unsigned char chunk[kChunkHeaderSize];
    if (!readAt(file, offset, chunk, sizeof chunk)) return false;
    const std::uint64_t size = little32(chunk + 4);
    const std::uint64_t body = offset + kChunkHeaderSize;
    // `body` is at most file.size here, so the subtraction cannot wrap. A 100-byte file with a
    // chunk at offset 12 declaring 90 bytes fails, since only 80 follow its header.
    if (size > file.size - body) return false;  // a chunk, the data too, ends inside the file
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fields[kFormatFieldsSize];
      if (size < kFormatFieldsSize || !readAt(file, body, fields, sizeof fields) ||
          !formatWithinBounds(fields))
        return false;
      formatSeen = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      return formatSeen;
    }
    // A 15-byte chunk at offset 12 puts the next header at 12 + 8 + 15 + 1 = 36.
    offset = body + size + (size & 1);  // chunks are padded to an even size
  }
  return false;  // no data chunk
}
