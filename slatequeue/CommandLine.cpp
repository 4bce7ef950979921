/*
 * Turns the arguments into one Command, or throws a UsageError whose text is ready to show to the
 * user. One pass over the arguments collects files, the user and at most one action, with the
 * table of options deciding which names are actions. Rules that involve several arguments are
 * checked after the pass, because files and options may come in any order. Without an action
 * option the command queues the files.
 */
#include "CommandLine.h"

#include "Refusal.h"

namespace slatequeue {

namespace {

struct ActionOption {
    const wchar_t* name;
    Action action;
};

// Serves both to recognise options and, through OptionName, to name them in messages.
// Action::Queue has no entry because it is what remains when no action is given; --user is handled
// apart since it goes along with an action.
constexpr ActionOption kActions[] = {
    {L"--list", Action::List},
    {L"--remove", Action::Remove},
    {L"--clear", Action::Clear},
    {L"--install-sendto", Action::InstallSendTo},
    {L"--remove-sendto", Action::RemoveSendTo},
    {L"--help", Action::Help},
};

// Gives an empty string for Action::Queue. The one caller asks only for other actions.
std::wstring OptionName(Action action) {
    for (const ActionOption& option : kActions) {
        if (option.action == action) {
            return option.name;
        }
    }
    return {};
}

// A queue entry's number: decimal digits without a leading zero, at most nine of them.
std::optional<unsigned long> EntryNumber(const std::wstring& text) {
    // Nine digits reach at most 999999999, which fits in the 32-bit unsigned long of Windows, so
    // the sum below cannot overflow. Refusing a leading zero also refuses "0" itself.
    if (text.empty() || text.size() > 9 || text[0] == L'0') {
        return std::nullopt;
    }
    unsigned long number = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return std::nullopt;
        }
        // For "12" the number goes from 0 to 1 and then to 1 * 10 + 2 = 12.
        number = number * 10 + static_cast<unsigned long>(c - L'0');
    }
    return number;
}

} // namespace

Command ParseCommandLine(const std::vector<std::wstring>& arguments) {
    Command command;
    bool actionGiven = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        // Only a leading "--" makes an option, so "-x", "-" and an empty argument count as files.
        if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, L"--") != 0) {
            command.files.push_back(argument);
            continue;
        }
        // Everything after a bare "--" is a file, which lets a file called "--list" be queued.
        if (argument == L"--") {
            optionsEnded = true;
            continue;
        }
        std::wstring name = argument;
        std::optional<std::wstring> value;
        // Splits at the first "=" only: "--user=A=B" gives the name "--user" and the value "A=B".
        if (const size_t equals = argument.find(L'='); equals != std::wstring::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
        }
        // Uses the value after "=" if there is one, even an empty one, and otherwise the next
        // argument. Advancing i keeps the loop from reading that argument again as a file or
        // option. It is taken as it stands, so "--user --list" asks for a user called "--list".
        const auto takeValue = [&](const wchar_t* what) {
            if (!value) {
                if (i + 1 >= arguments.size()) {
                    throw UsageError(name + L" needs " + what + L".");
                }
                value = arguments[++i];
            }
            return *value;
        };
        if (name == L"--user") {
            if (command.user) {
                throw UsageError(L"--user is given twice.");
            }
            command.user = takeValue(L"a HotSync user's name or ID");
            if (command.user->empty()) {
                throw UsageError(L"--user needs a HotSync user's name or ID.");
            }
            continue;
        }
        const ActionOption* found = nullptr;
        for (const ActionOption& option : kActions) {
            if (name == option.name) {
                found = &option;
            }
        }
        if (found == nullptr) {
            throw UsageError(L"Unknown option " + name + L".");
        }
        // Also refuses the same action given twice.
        if (actionGiven) {
            throw UsageError(L"Give one of --list, --remove, --clear, --install-sendto, "
                             L"--remove-sendto and --help, or files to queue.");
        }
        actionGiven = true;
        command.action = found->action;
        if (found->action == Action::Remove) {
            const std::wstring number = takeValue(L"the number of a queue entry");
            const std::optional<unsigned long> entry = EntryNumber(number);
            if (!entry) {
                throw UsageError(L"--remove needs the number of a queue entry (as --list shows "
                                 L"it), not \"" +
                                 number + L"\".");
            }
            command.entry = *entry;
        } else if (value) {
            // Reached by input such as "--list=5". Without this check the value would be dropped
            // silently.
            throw UsageError(name + L" takes no value.");
        }
    }
    // These checks wait for the end of the loop because a file may stand before the action it
    // conflicts with.
    if (command.action == Action::Queue && command.files.empty()) {
        throw UsageError(L"No files to queue.");
    }
    if (command.action != Action::Queue && !command.files.empty()) {
        throw UsageError(L"Files to queue cannot go with " + OptionName(command.action) + L".");
    }
    if (command.user &&
        (command.action == Action::InstallSendTo || command.action == Action::RemoveSendTo ||
         command.action == Action::Help)) {
        throw UsageError(L"--user does not go with this command.");
    }
    return command;
}

// Written by hand, not built from kActions, so a new option has to be added here too.
std::wstring UsageText() {
    return L"Usage:\n"
           L"  SlateQueue [--user NAME] FILE...   queue files for the next HotSync\n"
           L"  SlateQueue [--user NAME] --list    show the queue\n"
           L"  SlateQueue [--user NAME] --remove N  take entry N out of the queue\n"
           L"  SlateQueue [--user NAME] --clear   empty the queue\n"
           L"  SlateQueue --install-sendto        add \"Palm card (Slatefeed)\" to Send To\n"
           L"  SlateQueue --remove-sendto         take it out of Send To\n"
           L"NAME is a HotSync user's name or ID; it is needed only when the PC has several\n"
           L"HotSync users (without it a window lets you choose).\n";
}

} // namespace slatequeue
