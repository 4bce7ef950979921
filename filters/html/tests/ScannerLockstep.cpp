#include "ScannerLockstep.h"

#include "HtmlScanner.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace tagsift::lockstep {

namespace {

constexpr uint8_t kPoison = 0xA5;
constexpr int32_t kLargestBuffer = 65536;
// Poisoned bytes after the buffer, where a store that overruns it would land.
constexpr int32_t kGuardBytes = 64;

std::string Describe(const ShortString& text) {
    return std::to_string(text.length) + " bytes \"" +
           std::string(reinterpret_cast<const char*>(text.bytes), text.length) + "\"";
}

bool SameText(const ShortString& a, const ShortString& b) {
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length) == 0;
}

// Empty when the two states agree in every field that a later scan reads.
std::string StateDifference(const HtmlFilterState& fast, const HtmlFilterState& reference) {
    // Plain strings, built only on a difference: fuzz targets call this after every scan.
    std::string out;
    auto field = [&](const char* name, int a, int b) {
        if (a != b) {
            out += std::string(name) + " " + std::to_string(a) + " (reference " +
                   std::to_string(b) + "); ";
        }
    };
    field("windowPos", fast.windowPos, reference.windowPos);
    field("windowLast", fast.windowLast, reference.windowLast);
    field("scanState", static_cast<int>(fast.scanState), static_cast<int>(reference.scanState));
    field("lastOut", fast.lastOut, reference.lastOut);
    field("inHead", fast.inHead, reference.inHead);
    field("outputOn", fast.outputOn, reference.outputOn);
    field("notInScript", fast.notInScript, reference.notInScript);
    // The collected name and tag text are read only while their entity or tag is open.
    const bool inEntity = reference.scanState == tagsift::ScannerState::stEntity;
    const bool inTag = reference.scanState == tagsift::ScannerState::stTag;
    if (inEntity && !SameText(fast.entityName, reference.entityName)) {
        out += "entityName " + Describe(fast.entityName) + " (reference " +
               Describe(reference.entityName) + "); ";
    }
    if (inTag && !SameText(fast.tagText, reference.tagText)) {
        out += "tagText " + Describe(fast.tagText) + " (reference " + Describe(reference.tagText) +
               "); ";
    }
    return out;
}

// Buffer and delivery sizes drawn at random, from single bytes to whole windows.
class RandomSchedule {
public:
    explicit RandomSchedule(uint32_t seed) : rng_(seed) {}

    int32_t BufferSize() { return Pick({1, 16, 4096, kLargestBuffer}, {15, 30, 40, 15}); }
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

std::vector<filter::InstructionSet> SupportedSets() {
    const filter::InstructionSet best = filter::isa_detail::SupportedInstructionSet();
    std::vector<filter::InstructionSet> sets;
    for (const auto set : {filter::InstructionSet::Portable, filter::InstructionSet::Sse2,
                           filter::InstructionSet::Avx2}) {
        if (set <= best) {
            sets.push_back(set);
        }
    }
    return sets;
}

std::string ScanInLockstep(filter::InstructionSet set, const uint8_t* document, size_t size,
                           uint32_t seed) {
    RandomSchedule schedule(seed);
    auto fast = std::make_unique<HtmlFilterState>();
    auto reference = std::make_unique<HtmlFilterState>();
    size_t position = 0;
    size_t produced = 0;
    std::vector<uint8_t> fastOut;
    std::vector<uint8_t> referenceOut;

    // One scan of each; false and a message when they part.
    auto scanBoth = [&](int32_t bufferSize, int32_t& fastWritten, int32_t& referenceWritten,
                        std::string& failure) {
        tagsift::ScanWindowWith(set, *fast, fastOut.data(), fastWritten, bufferSize - 1);
        tagsift::ScanWindowReference(*reference, referenceOut.data(), referenceWritten,
                                     bufferSize - 1);
        // Made only on a difference: fuzz targets call this millions of times.
        auto where = [&] {
            return "at input byte " + std::to_string(position) + ", output byte " +
                   std::to_string(produced) + ": ";
        };
        if (fastWritten != referenceWritten) {
            failure = where() + "written " + std::to_string(fastWritten) + " (reference " +
                      std::to_string(referenceWritten) + ")";
            return false;
        }
        const auto used = static_cast<size_t>(fastWritten);
        if (!std::equal(fastOut.begin(), fastOut.begin() + used, referenceOut.begin())) {
            failure = where() + "text differs";
            return false;
        }
        // The bytes past the written count are scratch the fast path may use, but the buffer
        // ends at its size: nothing at or past it may change.
        static const std::vector<uint8_t> poison(kGuardBytes, kPoison);
        if (std::memcmp(fastOut.data() + bufferSize, poison.data(), kGuardBytes) != 0) {
            failure = where() + "bytes changed past the buffer's size";
            return false;
        }
        const std::string difference = StateDifference(*fast, *reference);
        if (!difference.empty()) {
            failure = where() + difference;
            return false;
        }
        return true;
    };

    for (;;) {
        const int32_t bufferSize = schedule.BufferSize();
        fastOut.assign(static_cast<size_t>(bufferSize) + kGuardBytes, kPoison);
        referenceOut.assign(fastOut.size(), 0);
        int32_t fastWritten = 0;
        int32_t referenceWritten = 0;
        std::string failure;
        if (!scanBoth(bufferSize, fastWritten, referenceWritten, failure)) {
            return failure;
        }
        bool ended = false;
        while (fastWritten < bufferSize) {
            const size_t count =
                std::min<size_t>(static_cast<size_t>(schedule.Delivery()), size - position);
            std::memcpy(fast->window, document + position, count);
            std::memcpy(reference->window, document + position, count);
            // Stale bytes behind the delivery must never be read: make them differ.
            for (size_t i = count; i < count + 64 && i < sizeof fast->window; ++i) {
                fast->window[i] = schedule.Byte();
                reference->window[i] = '<';
            }
            position += count;
            fast->windowPos = reference->windowPos = 0;
            fast->windowLast = reference->windowLast = static_cast<int32_t>(count) - 1;
            if (!scanBoth(bufferSize, fastWritten, referenceWritten, failure)) {
                return failure;
            }
            if (count == 0) {
                ended = true;
                break;
            }
        }
        produced += static_cast<size_t>(fastWritten);
        if (ended) {
            return {};
        }
    }
}

} // namespace tagsift::lockstep
