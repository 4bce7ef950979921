// The host's commands. Each takes the parsed command line, prints what it did and returns the
// exit status; failures travel as HostError.
#pragma once

#include "CommandLine.h"

namespace hotsync {

int RunWorld(const CommandLine& line);      // world new DIR [...] | world show
int RunSettings(const CommandLine& line);   // settings USER [--directory D] [--media-type T] ...
int RunQueue(const CommandLine& line);      // queue USER FILE...
int RunSync(const CommandLine& line);       // sync USER
int RunConfigure(const CommandLine& line);  // configure USER [--preference]
int RunInfo(const CommandLine& line);       // info
int RunRegister(const CommandLine& line);   // register
int RunUnregister(const CommandLine& line); // unregister
int RunLog(const CommandLine& line);        // log
int RunCard(const CommandLine& line);       // card

} // namespace hotsync
