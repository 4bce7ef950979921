// The host's commands. Each takes the parsed command line, prints what it did and returns the
// exit status; failures travel as HostError.
#pragma once

#include "CommandLine.h"
#include "HostError.h"

namespace hotsync {

ExitStatus RunWorld(const CommandLine& line); // world new DIR [...] | world show
ExitStatus
RunSettings(const CommandLine& line);         // settings USER [--directory D] [--media-type T] ...
ExitStatus RunQueue(const CommandLine& line); // queue USER FILE...
ExitStatus RunSync(const CommandLine& line);  // sync USER
ExitStatus RunConfigure(const CommandLine& line);  // configure USER [--preference]
ExitStatus RunInfo(const CommandLine& line);       // info
ExitStatus RunRegister(const CommandLine& line);   // register
ExitStatus RunUnregister(const CommandLine& line); // unregister
ExitStatus RunLog(const CommandLine& line);        // log
ExitStatus RunCard(const CommandLine& line);       // card

} // namespace hotsync
