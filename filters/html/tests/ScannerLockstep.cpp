#include "ScannerLockstep.h"

#include "HtmlScanner.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

namespace tagsift::lockstep {

namespace {

constexpr uint8_t kPoison = 0xA5;

std::string Describe(const ShortString& text) {
    return std::to_string(text.Length) + " bytes \"" +
           std::string(reinterpret_cast<const char*>(text.Bytes), text.Length) + "\"";
}

bool SameText(const ShortString& a, const ShortString& b) {
    return a.Length == b.Length && std::memcmp(a.Bytes, b.Bytes, a.Length) == 0;
}

// Empty when the two states agree in every field that a later scan reads.
std::string StateDifference(const HtmlFilterState& bulk, const HtmlFilterState& reference) {
    std::ostringstream out;
    auto field = [&](const char* name, int a, int b) {
        if (a != b) {
            out << name << " " << a << " (reference " << b << "); ";
        }
    };
    field("WindowPos", bulk.WindowPos, reference.WindowPos);
    field("WindowLast", bulk.WindowLast, reference.WindowLast);
    field("ScanState", static_cast<int>(bulk.ScanState), static_cast<int>(reference.ScanState));
    field("LastOut", bulk.LastOut, reference.LastOut);
    field("InHead", bulk.InHead, reference.InHead);
    field("OutputOn", bulk.OutputOn, reference.OutputOn);
    field("NotInScript", bulk.NotInScript, reference.NotInScript);
    // The collected name and tag text are read only while their entity or tag is open.
    const bool inEntity = reference.ScanState == tagsift::ScannerState::stEntity;
    const bool inTag = reference.ScanState == tagsift::ScannerState::stTag;
    if (inEntity && !SameText(bulk.EntityName, reference.EntityName)) {
        out << "EntityName " << Describe(bulk.EntityName) << " (reference "
            << Describe(reference.EntityName) << "); ";
    }
    if (inTag && !SameText(bulk.TagText, reference.TagText)) {
        out << "TagText " << Describe(bulk.TagText) << " (reference " << Describe(reference.TagText)
            << "); ";
    }
    return out.str();
}

// Buffer and delivery sizes drawn at random, from single bytes to whole windows.
class RandomSchedule {
public:
    explicit RandomSchedule(uint32_t seed) : rng_(seed) {}

    int32_t BufferSize() { return Pick({1, 16, 4096, 65536}, {15, 30, 40, 15}); }
    int32_t Delivery() { return Pick({1, 64, 65536}, {10, 20, 70}, true); }
    uint8_t Byte() { return static_cast<uint8_t>(rng_()); }

private:
    // One of the bounds by weight, then a size from 1 to it; full windows are common.
    int32_t Pick(std::initializer_list<int32_t> bounds, std::initializer_list<int> weights,
                 bool fullOften = false) {
        std::discrete_distribution<size_t> which(weights.begin(), weights.end());
        const int32_t bound = *(bounds.begin() + which(rng_));
        if (fullOften && bound == 65536 && rng_() % 2 == 0) {
            return bound;
        }
        return std::uniform_int_distribution<int32_t>(1, bound)(rng_);
    }

    std::mt19937 rng_;
};

} // namespace

std::string ScanInLockstep(ScanFunction bulkScan, const std::string& document, uint32_t seed) {
    RandomSchedule schedule(seed);
    auto bulk = std::make_unique<HtmlFilterState>();
    auto reference = std::make_unique<HtmlFilterState>();
    size_t position = 0;
    size_t produced = 0;
    std::vector<uint8_t> bulkOut;
    std::vector<uint8_t> referenceOut;

    // One scan of each; false and a message when they part.
    auto scanBoth = [&](int32_t size, int32_t& bulkWritten, int32_t& referenceWritten,
                        std::string& failure) {
        bulkScan(*bulk, bulkOut.data(), bulkWritten, size - 1);
        tagsift::ScanWindowReference(*reference, referenceOut.data(), referenceWritten, size - 1);
        std::ostringstream where;
        where << "at input byte " << position << ", output byte " << produced << ": ";
        if (bulkWritten != referenceWritten) {
            failure = where.str() + "written " + std::to_string(bulkWritten) + " (reference " +
                      std::to_string(referenceWritten) + ")";
            return false;
        }
        const auto used = static_cast<size_t>(bulkWritten);
        if (!std::equal(bulkOut.begin(), bulkOut.begin() + used, referenceOut.begin())) {
            failure = where.str() + "text differs";
            return false;
        }
        if (std::any_of(bulkOut.begin() + used, bulkOut.end(),
                        [](uint8_t b) { return b != kPoison; })) {
            failure = where.str() + "bytes changed past the written count";
            return false;
        }
        const std::string difference = StateDifference(*bulk, *reference);
        if (!difference.empty()) {
            failure = where.str() + difference;
            return false;
        }
        return true;
    };

    for (;;) {
        const int32_t size = schedule.BufferSize();
        bulkOut.assign(static_cast<size_t>(size) + 16, kPoison);
        referenceOut.assign(bulkOut.size(), 0);
        int32_t bulkWritten = 0;
        int32_t referenceWritten = 0;
        std::string failure;
        if (!scanBoth(size, bulkWritten, referenceWritten, failure)) {
            return failure;
        }
        bool ended = false;
        while (bulkWritten < size) {
            const size_t count = std::min<size_t>(static_cast<size_t>(schedule.Delivery()),
                                                  document.size() - position);
            std::memcpy(bulk->Window, document.data() + position, count);
            std::memcpy(reference->Window, document.data() + position, count);
            // Stale bytes behind the delivery must never be read: make them differ.
            for (size_t i = count; i < count + 64 && i < sizeof bulk->Window; ++i) {
                bulk->Window[i] = schedule.Byte();
                reference->Window[i] = '<';
            }
            position += count;
            bulk->WindowPos = reference->WindowPos = 0;
            bulk->WindowLast = reference->WindowLast = static_cast<int32_t>(count) - 1;
            if (!scanBoth(size, bulkWritten, referenceWritten, failure)) {
                return failure;
            }
            if (count == 0) {
                ended = true;
                break;
            }
        }
        produced += static_cast<size_t>(bulkWritten);
        if (ended) {
            return {};
        }
    }
}

} // namespace tagsift::lockstep
