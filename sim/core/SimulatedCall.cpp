/*
 * Carries one simulated function call from its arguments to its journal line. The argument methods
 * must be called before Run, because a fault's match looks at them and the line prints them in
 * order. Run loads the world anew, looks for a fault, then answers the fault's code or calls the
 * body, and Journal appends the line last. The journal is also the memory between calls: call
 * numbers come from counting earlier lines of the same function. AttachLibrary and DetachLibrary
 * record a library's own load and unload in the same journal.
 */
#include "SimulatedCall.h"

#include "HostFiles.h"
#include "HostPaths.h"
#include "IniDocument.h"
#include "JournalFormat.h"

namespace palmsim {

SimulatedCall::SimulatedCall(std::string function, LibraryCodes codes)
    : function_(std::move(function)), codes_(codes) {}

SimulatedCall& SimulatedCall::Text(const char* text) {
    if (text == nullptr) {
        args_.push_back({"null", "null"});
    } else {
        // The quoted form goes to the journal; a fault's match compares with the raw text.
        args_.push_back({QuoteText(text), text});
    }
    return *this;
}

SimulatedCall& SimulatedCall::Number(int64_t value) {
    args_.push_back({std::to_string(value), std::to_string(value)});
    return *this;
}

SimulatedCall& SimulatedCall::Out(const void* pointer) {
    const char* written = pointer ? "&" : "null";
    args_.push_back({written, written});
    return *this;
}

SimulatedCall& SimulatedCall::InOut(const void* pointer, int64_t inValue) {
    const std::string written = pointer ? "&" + std::to_string(inValue) : "null";
    args_.push_back({written, written});
    return *this;
}

void SimulatedCall::OutputText(std::string key, std::string_view text) {
    outputs_.push_back(std::move(key) + "=" + QuoteText(text));
}

void SimulatedCall::OutputNumber(std::string key, int64_t value) {
    outputs_.push_back(std::move(key) + "=" + std::to_string(value));
}

void SimulatedCall::OutputList(std::string key, const std::vector<int64_t>& values) {
    std::string list;
    for (int64_t value : values) {
        list += (list.empty() ? "" : ",") + std::to_string(value);
    }
    // An empty list is written as an empty text, so that the line still parses.
    outputs_.push_back(std::move(key) + "=" + (list.empty() ? "\"\"" : list));
}

uint32_t SimulatedCall::CountCalls() const {
    const std::optional<std::string> journal = ReadWholeFile(world_->Path(kJournalFile));
    uint32_t count = 0;
    std::string_view rest = journal ? std::string_view(*journal) : std::string_view();
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        if (JournalLineFunction(rest.substr(0, end)) == function_) {
            ++count;
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return count;
}

const Fault* SimulatedCall::FindFault() {
    const WorldDescription& description = world_->description;
    const bool killSwitch = description.killAfterFilePut != 0 && function_ == "VFSFilePut";
    bool counted = false;
    // Counting reads the whole journal, so it happens at most once and only when something needs
    // the number.
    const auto callNumber = [&] {
        if (!counted) {
            // This call's own line is not written until Journal runs, so two earlier lines make
            // this call number 3.
            callNumber_ = CountCalls() + 1;
            counted = true;
        }
        return callNumber_;
    };
    // With the kill switch on, the number is taken even when no fault asks for it, so CallNumber
    // does not stay 0.
    if (killSwitch) {
        callNumber();
    }
    for (const Fault& fault : description.faults) {
        if (!EqualsNoCase(fault.function, function_)) {
            continue;
        }
        // Call 0 fits every call, and testing it first avoids the count.
        if (fault.call != 0 && fault.call != callNumber()) {
            continue;
        }
        if (!fault.match.empty()) {
            bool matched = false;
            for (const Arg& arg : args_) {
                matched = matched || arg.value == fault.match;
            }
            if (!matched) {
                continue;
            }
        }
        // The first fitting fault in the world's order wins; the pointer is into world_ and dies
        // with it.
        return &fault;
    }
    return nullptr;
}

int32_t SimulatedCall::Run(const std::function<int32_t(const WorldContext&)>& body) {
    int32_t result = codes_.internalFailure;
    try {
        world_ = WorldContext::Load(WorldContext::CurrentFolder());
        const Fault* fault = FindFault();
        if (fault && fault->code) {
            result = *fault->code;
        } else {
            // A Count fault does not replace the body; it only sets the count that the body can
            // read through CountOverride.
            if (fault) {
                countOverride_ = fault->count;
            }
            result = body(*world_);
        }
        if (fault) {
            outputs_.push_back("fault=1");
        }
    } catch (const WorldInvalid&) {
        // A body can throw this too, after the world was loaded; the reset makes World answer null
        // in both cases.
        world_.reset();
        outputs_.push_back("world=\"invalid\"");
        result = codes_.worldInvalid;
    } catch (...) {
        result = codes_.internalFailure;
    }
    Journal(result);
    return result;
}

void SimulatedCall::Journal(int32_t result) const {
    try {
        std::string line = function_ + "(";
        for (size_t i = 0; i < args_.size(); ++i) {
            line += (i ? ", " : "") + args_[i].written;
        }
        line += ") -> " + std::to_string(result);
        for (const std::string& output : outputs_) {
            line += " " + output;
        }
        line += "\r\n";
        // With no world loaded, the line still goes to the folder where the world was looked for.
        const std::string folder = world_ ? world_->folder : WorldContext::CurrentFolder();
        AppendToFile(JoinPath(folder, kJournalFile), line);
    } catch (...) {
        // A journal that cannot be written must not change the call's answer.
    }
}

} // namespace palmsim

namespace palmsim {

namespace {

void JournalLibraryEvent(const std::string& line) {
    try {
        AppendToFile(JoinPath(WorldContext::CurrentFolder(), kJournalFile), line + "\r\n");
    } catch (...) {
    }
}

} // namespace

bool AttachLibrary(void* module, const char* library) {
    // CurrentFolder can fall back to this module's folder, so the handle must be set before the
    // world lookup below.
    SetSimModule(module);
    std::string line = std::string("Load(") + QuoteText(library) + ") -> ";
    bool load = true;
    try {
        const WorldContext world = WorldContext::Load(WorldContext::CurrentFolder());
        for (const std::string& absent : world.description.absentLibraries) {
            load = load && !EqualsNoCase(absent, library);
        }
        line += load ? "1" : "0 absent=1";
    } catch (const WorldInvalid&) {
        // A world that cannot be read does not keep the library from loading; the line records the
        // reason.
        line += "1 world=\"invalid\"";
    } catch (...) {
        line += "1";
    }
    JournalLibraryEvent(line);
    return load;
}

void DetachLibrary(const char* library) {
    // Building the line can throw as well, before JournalLibraryEvent's own catch applies.
    try {
        JournalLibraryEvent(std::string("Unload(") + QuoteText(library) + ") -> 0");
    } catch (...) {
    }
}

} // namespace palmsim
