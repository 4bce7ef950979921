// log | card
// What the simulated desktop recorded: the whole HotSync log, and the files on every card.
#include "Commands.h"

#include "HostError.h"
#include "SelectedWorld.h"
#include "WorldReport.h"

#include <iostream>

namespace hotsync {

ExitStatus RunLog(const CommandLine& line) {
    Words(line.words).ExpectEnd();
    const auto world = OpenWorld(SelectedWorldFolder(line));
    std::cout << "HotSync log " << world->Path(palmsim::kLogFile) << ":\n";
    PrintLogLines(std::cout, world->LogLines());
    return ExitStatus::Ok;
}

ExitStatus RunCard(const CommandLine& line) {
    Words(line.words).ExpectEnd();
    PrintCards(std::cout, *OpenWorld(SelectedWorldFolder(line)));
    return ExitStatus::Ok;
}

} // namespace hotsync
