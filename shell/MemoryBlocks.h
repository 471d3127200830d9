// Growable blocks of fixed-size records over host memory, and small string conversions.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes record (size bytes) at index of the block, growing the block five records at a time
// until it is larger than index + 1 records. A null block is an empty one. Returns 0, or the
// host's error (raised inside its own frame), or a parameter error for a negative index or a
// size that overflows.
int32_t AppendRecord(const void* record, void** block, size_t size, int32_t index);

// Disposes of a block; null does nothing. Returns 0 or the host's error.
int32_t FreeBlockMemory(void* block);

// Allocation callbacks for the host's curve flattening. A failed allocation gives null.
void* PathMemoryAllocate(size_t size);
void PathMemoryFree(void* block);

// Turns the C string in buffer into a Pascal string in place (length byte first, no
// terminator). The buffer needs room for one more byte. Returns nullptr, buffer unchanged,
// for a string of 256 or more characters.
unsigned char* CToPascalString(char* buffer);

// Converts a wide string into UTF-8 (this system's narrow code page) in narrow, of narrowSize
// bytes. Returns 0; or kSPBufferTooSmallError when it does not fit, or kAIConversionErr for a
// character that is not a Unicode scalar value; narrow is then empty.
int32_t WideToMultiByte(const wchar_t* wide, char* narrow, size_t narrowSize);
