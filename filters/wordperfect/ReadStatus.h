// The outcome of one reading operation on the host's document.
//
// Two outcomes are internal signals, never returned to the host: EndOfData (ReadProc delivered no
// bytes) and PastDeclaredSize (a freshly loaded chunk reaches beyond the declared file size).
// They are kept in a kind of their own rather than as numbers beside the host's codes: a host
// callback may fail with any nonzero code, 13 or 10001 included, and that failure must come back
// to the host unchanged instead of passing for the end of the data or a switch to raw copy.
#pragma once

#include <cstdint>

namespace docsift {

class ReadStatus {
public:
    enum class Kind : uint8_t { Ok, EndOfData, PastDeclaredSize, HostFailure };

    static constexpr ReadStatus Ok() { return ReadStatus(Kind::Ok, 0); }
    static constexpr ReadStatus EndOfData() { return ReadStatus(Kind::EndOfData, 0); }
    static constexpr ReadStatus PastDeclaredSize() { return ReadStatus(Kind::PastDeclaredSize, 0); }
    // A callback's result: 0 is success, anything else the host's own failure code.
    static constexpr ReadStatus FromHost(int32_t code) {
        return code == 0 ? Ok() : ReadStatus(Kind::HostFailure, code);
    }

    constexpr Kind kind() const { return kind_; }
    constexpr bool ok() const { return kind_ == Kind::Ok; }
    // The host's code; meaningful only for HostFailure.
    constexpr int32_t hostCode() const { return hostCode_; }

private:
    constexpr ReadStatus(Kind kind, int32_t hostCode) : kind_(kind), hostCode_(hostCode) {}

    Kind kind_;
    int32_t hostCode_;
};

} // namespace docsift
