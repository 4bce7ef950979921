/*
 * Runs two decoders over two separate but equal hosts and reports the first point at which they
 * part. Each Side owns a document, a stream record and a state block, and its callbacks hand the
 * call on to the document and log it. CompareDecoders parses the header on both sides, then gives
 * both decoders buffers of the same size, Read after Read. After each step Difference compares the
 * logs and the state blocks and empties the logs, so both sides must be taken through the same
 * steps in the same order.
 */
#include "Lockstep.h"

#include "DocumentHeader.h"
#include "TextDecoder.h"
#include "WordPerfectStreamState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

namespace docsifttest {

namespace {

using docsift::WordPerfectStreamState;

// One host callback as the filter made it, and what the host answered.
struct Callback {
    bool read;
    int32_t countOrDistance;
    int32_t origin;      // seeks only
    bool intoWindow;     // reads only: the buffer given was the block's window
    uint32_t hostBefore; // the host stream's position when called
    int32_t delivered;   // reads only
    int32_t result;
    // Compares every field, so a field added later is compared as well.
    bool operator==(const Callback&) const = default;
};

// A HostDocument behind callbacks that log every call. The record's HostReserved1 carries the
// side, as a host may.
class Side {
public:
    Side(const std::string& bytes, const Schedule& schedule) : document_(bytes) {
        document_.deliveries = schedule.deliveries;
        document_.readFailure = schedule.readFailure;
        document_.seekFailure = schedule.seekFailure;
        Side* self = this;
        // The callbacks receive nothing but the record, so the side's address travels in it as raw
        // bytes, and Of copies it out the same way.
        std::memcpy(record_.HostReserved1, &self, sizeof self);
        record_.ReadProc = &Read;
        record_.SeekProc = &Seek;
    }
    // The record holds this object's address; a copy's callbacks would log into the original.
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;

    FilteredStream& Stream() { return record_; }
    WordPerfectStreamState& State() { return *state_; }
    std::vector<Callback>& Calls() { return calls_; }

private:
    static Side& Of(FilteredStream* stream) {
        Side* side = nullptr;
        std::memcpy(&side, stream->HostReserved1, sizeof side);
        return *side;
    }
    static int32_t FILTER_CALL Read(FilteredStream* stream, void* buffer, int32_t count,
                                    int32_t* delivered) {
        Side& side = Of(stream);
        // The document's callback must be given the document's own record, not the one the filter
        // passed in.
        FilteredStream* inner = side.document_.Stream();
        // Taken before the call, which moves the position.
        const uint32_t before = side.document_.position;
        const int32_t result = inner->ReadProc(inner, buffer, count, delivered);
        // The two sides have different buffers, so their addresses could never be equal. Whether
        // the buffer is the side's own window can be compared.
        side.calls_.push_back(
            {true, count, 0, buffer == side.state_->window, before, *delivered, result});
        return result;
    }
    static int32_t FILTER_CALL Seek(FilteredStream* stream, int32_t* distance,
                                    uint32_t* newPosition, int32_t origin) {
        Side& side = Of(stream);
        FilteredStream* inner = side.document_.Stream();
        const uint32_t before = side.document_.position;
        // The distance is passed by pointer and the call may change it, so the value asked for is
        // kept first.
        const int32_t asked = *distance;
        const int32_t result = inner->SeekProc(inner, distance, newPosition, origin);
        // Fields that belong to reads get fixed values, so they cannot make two seeks differ.
        side.calls_.push_back({false, asked, origin, false, before, 0, result});
        return result;
    }

    filterhost::HostDocument document_;
    FilteredStream record_{};
    // make_unique value-initialises the block, so both sides start out alike.
    std::unique_ptr<WordPerfectStreamState> state_ = std::make_unique<WordPerfectStreamState>();
    std::vector<Callback> calls_;
};

// Everything of the block but the window, whose contents the callbacks already account for.
std::string StateFields(const WordPerfectStreamState& state) {
    // Skips as many bytes as the window takes from the start of the block, so the window must
    // remain its first member.
    const auto* bytes = reinterpret_cast<const char*>(&state);
    return {bytes + sizeof state.window, sizeof state - sizeof state.window};
}

// The first way in which the two sides differ after a call, or empty.
std::string Difference(Side& bulk, Side& plain, const std::string& what) {
    if (bulk.Calls() != plain.Calls()) {
        return what + ": callbacks differ (" + std::to_string(bulk.Calls().size()) + " vs " +
               std::to_string(plain.Calls().size()) + " calls)";
    }
    if (StateFields(bulk.State()) != StateFields(plain.State())) {
        return what + ": state fields differ";
    }
    // Cleared only when both sides agree, so that the next comparison covers just the callbacks of
    // the next step.
    bulk.Calls().clear();
    plain.Calls().clear();
    return {};
}

constexpr uint8_t kGuard = 0xA5;
constexpr size_t kGuardBytes = 16;

} // namespace

std::string Describe(const Schedule& schedule) {
    std::ostringstream out;
    out << "buffers";
    for (const int32_t size : schedule.bufferSizes) {
        out << ' ' << size;
    }
    out << ", deliveries";
    for (const int32_t size : schedule.deliveries) {
        out << ' ' << size;
    }
    out << ", read failure " << schedule.readFailure.call << "/" << schedule.readFailure.code
        << ", seek failure " << schedule.seekFailure.call << "/" << schedule.seekFailure.code;
    return out.str();
}

std::string CompareDecoders(const std::string& bytes, const Schedule& schedule, std::string* text) {
    return CompareDecoders(bytes, schedule, filter::ChosenInstructionSet(), text);
}

std::string CompareDecoders(const std::string& bytes, const Schedule& schedule,
                            filter::InstructionSet isa, std::string* text) {
    Side bulk(bytes, schedule);
    Side plain(bytes, schedule);
    const int32_t created = docsift::ParseDocumentHeader(bulk.Stream(), bulk.State());
    if (created != docsift::ParseDocumentHeader(plain.Stream(), plain.State())) {
        return "Create results differ";
    }
    // Returns here also when Create failed in the same way on both sides: the difference is then
    // empty, which counts as agreement, and there is nothing to read.
    if (std::string d = Difference(bulk, plain, "Create"); !d.empty() || created != 0) {
        return d;
    }
    // Keeps a decoder that never ends from looping forever. Even with one-byte buffers there is
    // room for a text as long as the file, plus 16 more Reads.
    const size_t callLimit = bytes.size() + 16;
    bool ended = false;
    // Kept across the calls: fuzz targets run this millions of times, with buffers of up to
    // 64 KiB.
    std::vector<uint8_t> bulkBuffer;
    std::vector<uint8_t> plainBuffer;
    for (size_t call = 0; call < callLimit; ++call) {
        // The sizes are used in turn and start over, so the list must not be empty.
        const int32_t size = schedule.bufferSizes[call % schedule.bufferSizes.size()];
        // Refilled before every Read, since the last one left its text there. The 16 bytes past
        // `size` show whether a decoder wrote beyond what it was given.
        bulkBuffer.assign(static_cast<size_t>(size) + kGuardBytes, kGuard);
        plainBuffer.assign(bulkBuffer.size(), kGuard);
        int32_t bulkWritten = 0;
        int32_t plainWritten = 0;
        const int32_t bulkCode = docsift::DecodeText(bulk.Stream(), bulk.State(), bulkBuffer.data(),
                                                     size, bulkWritten, isa);
        const int32_t plainCode = docsift::DecodeTextStepwise(
            plain.Stream(), plain.State(), plainBuffer.data(), size, plainWritten);
        const std::string what = "Read " + std::to_string(call + 1);
        if (bulkCode != plainCode || bulkWritten != plainWritten) {
            return what + ": results differ (" + std::to_string(bulkCode) + " vs " +
                   std::to_string(plainCode) + ", " + std::to_string(bulkWritten) + " vs " +
                   std::to_string(plainWritten) + " bytes)";
        }
        // Below the written count the texts must agree; between it and `size` the filter may
        // have left scratch bytes; from `size` on nothing may have been touched.
        if (!std::equal(bulkBuffer.begin(), bulkBuffer.begin() + bulkWritten,
                        plainBuffer.begin())) {
            return what + ": texts differ";
        }
        const auto past = [size](const std::vector<uint8_t>& buffer) {
            return std::all_of(buffer.begin() + size, buffer.end(),
                               [](uint8_t byte) { return byte == kGuard; });
        };
        if (!past(bulkBuffer) || !past(plainBuffer)) {
            return what + ": bytes written at or past the buffer's size";
        }
        if (std::string d = Difference(bulk, plain, what); !d.empty()) {
            return d;
        }
        if (text != nullptr) {
            // Appends without clearing, so the caller should pass an empty string.
            text->append(bulkBuffer.begin(), bulkBuffer.begin() + bulkWritten);
        }
        // A short Read marks the end, and one more short Read must confirm it. A text of 25 bytes
        // read by tens gives 10, 10, 5 and 0: the third Read sets `ended` and the fourth returns.
        // A failure code, the same on both sides by now, stops at once.
        if (bulkCode != 0 || (bulkWritten < size && ended)) {
            return {};
        }
        ended = bulkWritten < size;
    }
    // Counts as a difference even though the two sides agreed on every Read.
    return "text did not end";
}

} // namespace docsifttest
