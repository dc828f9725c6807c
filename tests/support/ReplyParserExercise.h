#pragma once

#include <cstddef>
#include <cstdint>

// Feeds arbitrary bytes to everything that reads a controller's replies: the
// reply factory with every accessor of what it makes, the frame assembler
// with the input cut into arrivals, and a port that takes the input as the
// answer to its outstanding request. Crashes, sanitizer reports and hangs are
// the failures; results are not checked here.
void exerciseReplyParser(const std::uint8_t *data, std::size_t size);
