// One call of a simulated library function: it collects the arguments as the journal shows them,
// loads the world, lets an injected fault decide the answer or runs the function's body, and
// appends the journal line. Every export is built on it, so no exception leaves an export.
#pragma once

#include "WorldContext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palmsim {

// The codes a library answers when its world cannot be read or its body failed unexpectedly.
struct LibraryCodes {
    int32_t worldInvalid;
    int32_t internalFailure;
};

class SimulatedCall {
public:
    SimulatedCall(std::string function, LibraryCodes codes);

    // Arguments, in order.
    SimulatedCall& Text(const char* text);                      // quoted, or null
    SimulatedCall& Number(int64_t value);                       // decimal
    SimulatedCall& Out(const void* pointer);                    // "&" or null
    SimulatedCall& InOut(const void* pointer, int64_t inValue); // "&<in>" or null

    // Outputs worth checking, written after the result.
    void OutputText(std::string key, std::string_view text);
    void OutputNumber(std::string key, int64_t value);
    void OutputList(std::string key, const std::vector<int64_t>& values);

    // The count an injected Count fault tells the call to hand back.
    std::optional<uint32_t> CountOverride() const { return countOverride_; }

    // Runs the call and journals it; the answer is the body's, a fault's or a failure code.
    int32_t Run(const std::function<int32_t(const WorldContext&)>& body);

    // After Run: the world the call saw (null when it could not be read), and the number of this
    // call of the function as counted from the journal (0 when it was not needed).
    const WorldContext* World() const { return world_ ? &*world_ : nullptr; }
    uint32_t CallNumber() const { return callNumber_; }

private:
    struct Arg {
        std::string written; // as in the journal line
        std::string value;   // what a fault's Match compares with
    };

    const Fault* FindFault();
    uint32_t CountCalls() const;
    void Journal(int32_t result) const;

    std::string function_;
    LibraryCodes codes_;
    std::vector<Arg> args_;
    std::vector<std::string> outputs_;
    std::optional<WorldContext> world_;
    std::optional<uint32_t> countOverride_;
    uint32_t callNumber_ = 0;
};

// DllMain's process attach and detach: journals them and answers whether the library may load.
bool AttachLibrary(void* module, const char* library);
void DetachLibrary(const char* library);

} // namespace palmsim
