// info
// What HotSync Manager asks a conduit before it lists it: name, version and the three kinds of
// conduit information.
#include "Commands.h"

#include "ConduitSession.h"
#include "HostError.h"
#include "SelectedWorld.h"

#include <cstdio>
#include <iostream>

namespace hotsync {
namespace {

// Pads to eight digits, so 1 prints as 0x00000001. The prefix, digits and terminator take 11 of
// the 16 bytes.
std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

void PrintNumberInfo(ConduitLibrary& conduit, int32_t type) {
    uint32_t value = 0;
    // The size travels by pointer, preset to the four bytes that value can hold.
    uint32_t size = sizeof value;
    const int32_t result = conduit.GetConduitInfo(type, nullptr, &value, &size);
    std::cout << "  GetConduitInfo(" << type << ")   answered " << result;
    // Shown only on a zero answer; after a failure, value may still be the 0 set above and would
    // read as real data.
    if (result == 0) {
        std::cout << ", value " << Hex(value);
    }
    std::cout << "\n";
}

} // namespace

ExitStatus RunInfo(const CommandLine& line) {
    Words(line.words).ExpectEnd();
    // The session is built on *world, so world is declared first and therefore destroyed last.
    const auto world = OpenWorld(SelectedWorldFolder(line));
    ConduitSession session(line, *world);
    ConduitLibrary& conduit = session.Conduit();
    std::cout << "Conduit " << conduit.Path() << "\n";

    // Zero-filled, so a conduit that writes nothing prints as an empty name.
    char name[256] = {};
    const int32_t nameResult = conduit.GetConduitName(name, sizeof name);
    std::cout << "  GetConduitName      answered " << nameResult << ", \"" << name << "\"\n";

    const uint32_t version = conduit.GetConduitVersion();
    // The low 16 bits split into two bytes: 0x0102 is answered as 258 and shown as version 1.2.
    std::cout << "  GetConduitVersion   answered " << version << ", version "
              << (version >> 8 & 0xFF) << "." << (version & 0xFF) << "\n";

    ConduitNameRequest request{};
    request.StructVersion = kConduitNameRequestVersion;
    request.StructSize = sizeof request;
    char infoName[256] = {};
    uint32_t infoSize = sizeof infoName;
    const int32_t infoResult =
        conduit.GetConduitInfo(kInfoConduitName, &request, infoName, &infoSize);
    std::cout << "  GetConduitInfo(0)   answered " << infoResult << ", \"" << infoName << "\"\n";
    PrintNumberInfo(conduit, 1);
    PrintNumberInfo(conduit, 2);

    std::cout << "  DllCanUnloadNow     answered " << conduit.DllCanUnloadNow() << "\n";
    // Failed answers are part of the report and do not change the exit status.
    return ExitStatus::Ok;
}

} // namespace hotsync
