// Writes a single-frame GIF89a with a global colour table and one
// transparent colour.
#pragma once
#include "quantize.h"

#include <string>
#include <vector>

namespace runeart {

// `palette` is padded to the next power of two (at least 16 entries).
// Throws std::runtime_error on failure. The file gets mode 0644.
void writeGif(const std::string& path, int width, int height, const std::vector<Rgb8>& palette,
              const std::vector<uint8_t>& indices, int transparentIndex);

} // namespace runeart
