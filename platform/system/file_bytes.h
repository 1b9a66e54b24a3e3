// Reading a whole file into memory, bounded (internal to platform/system/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ReadResult { Read, Missing, TooLarge, Unreadable };

// A folder, FIFO, device or socket counts as missing and is never waited on. Files over
// `limit` bytes are not read.
ReadResult readWholeFile(const std::string& path, std::size_t limit,
                         std::vector<std::uint8_t>& bytes);
