// hotsync: plays Palm HotSync Manager against a simulated Palm desktop, so that a person or a
// test can drive Slatefeed.dll through its real exports.
#include "Commands.h"
#include "HostError.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <string_view>

namespace {

// Pairs the word typed on the command line with the function that carries it out. Each function
// gets the whole parsed line, so it reads its own arguments and options from there, and the status
// it returns becomes the exit status of the process.
struct Command {
    std::string_view name;
    hotsync::ExitStatus (*run)(const hotsync::CommandLine&);
};

// Run walks this table from the top and takes the first name equal to the typed word, whole and in
// the same case, so "register" and "unregister" cannot be confused. The help text below is written
// separately: a command added here has to be added there by hand.
constexpr Command kCommands[] = {
    {"world", hotsync::RunWorld},
    {"settings", hotsync::RunSettings},
    {"queue", hotsync::RunQueue},
    {"sync", hotsync::RunSync},
    {"configure", hotsync::RunConfigure},
    {"info", hotsync::RunInfo},
    {"register", hotsync::RunRegister},
    {"unregister", hotsync::RunUnregister},
    {"log", hotsync::RunLog},
    {"card", hotsync::RunCard},
};

// The exit numbers at the end are those main returns by casting ExitStatus to int, and the host
// tests compare against them, so the text, the enum and the tests have to change together.
constexpr const char* kUsage =
    R"(Usage: hotsync [--world DIR] [--dll PATH] COMMAND ...

Plays HotSync Manager for Slatefeed.dll against a simulated Palm desktop (a "world" folder).
The world is --world DIR, else the folder named by PALMSIM_WORLD. The conduit is --dll PATH,
else Slatefeed.dll beside this program. USER is a user's name or ID.

  world new DIR [--user NAME ID FOLDER]... [--sd] [--volume TYPE]...
                        a fresh world; default one user John Smith 1001 SmithJ and an SD
                        card; each --sd or --volume adds a card volume (TYPE: mstk, mmcd, ...)
  world show            the users, slots and card volumes of the world
  settings USER [--directory CARDDIR] [--media-type TYPE] [--enable|--disable]
                        write the user's settings as the dialog's OK does (default
                        /Palm/Launcher, sdig, enabled)
  queue USER FILE...    append files to the user's install queue
  sync USER             one HotSync of the user: progress texts, log lines, what stays queued
  configure USER [--preference]
                        the settings dialog (CfgConduit, or ConfigureConduit)
  info                  GetConduitName, GetConduitVersion, GetConduitInfo 0 to 2
  register              DllRegisterServer and Conduit Manager's registrations
  unregister            DllUnregisterServer
  log                   the whole HotSync log
  card                  the files on every card volume

Exit status: 0 done, 1 command line, 2 no world or user, 3 conduit or simulated libraries
missing or not loading, 4 the conduit answered a failure, 5 the host failed.
)";

hotsync::ExitStatus Run(int argc, char** argv) {
    const hotsync::CommandLine line = hotsync::ParseCommandLine(argc, argv);
    // Both cases print the help, but a missing command still ends as a usage error, so a script
    // that forgot its command sees a failure.
    if (line.command.empty() || line.command == "help" || line.command == "--help") {
        std::cout << kUsage;
        return line.command.empty() ? hotsync::ExitStatus::Usage : hotsync::ExitStatus::Ok;
    }
    for (const Command& command : kCommands) {
        if (command.name == line.command) {
            return command.run(line);
        }
    }
    // Thrown rather than returned, so that main prints the message on standard error and takes the
    // status from the exception.
    throw hotsync::HostError(hotsync::ExitStatus::Usage,
                             "no command \"" + line.command + "\" (hotsync help lists them)");
}

} // namespace

int main(int argc, char** argv) {
    // Plain line ends on the console and in pipes, as on the unix side of Wine.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        return int(Run(argc, argv));
    } catch (const hotsync::HostError& error) {
        // Text already reported goes out before the error message, which keeps the two in order
        // when both streams share one console or pipe.
        std::cout << std::flush;
        std::cerr << "hotsync: " << error.what() << "\n";
        return int(error.Status());
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << "hotsync: " << error.what() << "\n";
        return int(hotsync::ExitStatus::HostFailed);
    }
}
