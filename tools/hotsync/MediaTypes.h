// Card media types as a person reads them: "sdig" (SD card), 1935960423.
#pragma once

#include <cstdint>
#include <string>

namespace hotsync {

// The four characters of a media type, first from the most significant byte; empty when they
// are not all printable.
std::string MediaTypeCode(uint32_t mediaType);

// A short description such as "SD card" for the media types handhelds commonly report, else
// the code.
std::string MediaTypeName(uint32_t mediaType);

// "SD card (sdig = 1935960423)".
std::string MediaTypeLabel(uint32_t mediaType);

} // namespace hotsync
