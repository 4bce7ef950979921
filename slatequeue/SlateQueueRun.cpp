/*
 * Carries one command from its arguments to a message and an exit code. Help and the Send To
 * actions finish at once; the others pick a HotSync user, open that user's queue and then change
 * or list it. Failures travel as exceptions from whichever step meets them to RunSlateQueue, which
 * alone turns them into an error message and exit code. The checks run before the first write to
 * the queue, so a refusal from them leaves it as it was.
 */
#include "SlateQueueRun.h"

#include "CommandLine.h"
#include "DesktopFiles.h"
#include "HotSyncUsers.h"
#include "InstallQueue.h"
#include "Refusal.h"
#include "SendToShortcut.h"
#include "TextCodes.h"
#include "UserChooser.h"

#include <windows.h>

#include <exception>

namespace slatequeue {

namespace {

// The user the command is for: --user, the only one, or the one chosen in the window. Nothing
// when the window was cancelled.
std::optional<HotSyncUser> SelectUser(const Command& command, const std::string& prompt) {
    const std::vector<HotSyncUser> users = FindHotSyncUsers();
    // A user named on the command line is looked up even in an empty list, so FindUser words that
    // refusal, and the window is not opened.
    if (command.user) {
        return FindUser(users, *command.user);
    }
    if (users.empty()) {
        throw Refusal(L"This PC has no HotSync users yet: a first HotSync of the handheld "
                      L"creates one.");
    }
    if (users.size() == 1) {
        return users.front();
    }
    // The answer is a position in this same list, so the vector must stay unchanged between the
    // call and the lookup below.
    const std::optional<size_t> chosen = ChooseUser(users, prompt);
    if (!chosen) {
        return std::nullopt;
    }
    return users[*chosen];
}

// The user's queue, once the conduit has been configured for the user.
InstallQueue ConfiguredQueue(const HotSyncUser& user) {
    const std::string settings = user.SettingsFile();
    const DWORD attributes = GetFileAttributesA(settings.c_str());
    // A folder of that name counts as not configured too. Without this test a later write could
    // create the settings file, since the profile functions make a missing one.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw Refusal(L"Slatefeed is not configured for " + UserLabel(user) +
                      L" yet. Configure it first: open HotSync Manager's menu (right-click its "
                      L"icon), choose Custom..., choose " +
                      FromAnsi(user.name) +
                      L", select Slatefeed, click Change... and then OK. Nothing was changed.");
    }
    // The profile functions read an unreadable file as empty; the queue's numbers must be known.
    const HANDLE file = CreateFileA(settings.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Opening for reading is the whole test, with full sharing so that the probe itself does not
    // collide with another program that has the file open.
    if (file == INVALID_HANDLE_VALUE) {
        throw Refusal(L"The settings file " + FromAnsi(settings) +
                      L" cannot be read (it may be open in another program, such as HotSync "
                      L"Manager during a HotSync). Nothing was changed.");
    }
    CloseHandle(file);
    return InstallQueue(settings);
}

// Entry 3 with path C:\a.pdb gives "  3  C:\a.pdb" and a line feed, so lines can be appended to a
// heading one after another.
std::wstring EntryLine(const QueueEntry& entry) {
    return L"  " + std::to_wstring(entry.number) + L"  " + FromAnsi(entry.path) + L"\n";
}

int Run(const Command& command, Reporter& reporter, const std::string& program) {
    // These actions need neither a HotSync user nor a settings file, so they return before Palm
    // Desktop is looked for and work without it.
    switch (command.action) {
    case Action::Help:
        reporter.Show(UsageText());
        return kExitDone;
    case Action::InstallSendTo:
        InstallSendToShortcut(program);
        reporter.Done(L"Added " + FromAnsi(SendToShortcutPath()) +
                      L": select files in Explorer, right-click, Send To, Palm card (Slatefeed).");
        return kExitDone;
    case Action::RemoveSendTo:
        reporter.Done(RemoveSendToShortcut() ? L"Removed " + FromAnsi(SendToShortcutPath()) + L"."
                                             : L"There was no Send To shortcut to remove.");
        return kExitDone;
    default:
        break;
    }

    // The files are checked before the Palm desktop is asked anything.
    std::vector<std::string> paths;
    // For the other actions the list stays empty and is not used.
    if (command.action == Action::Queue) {
        paths = QueueablePaths(command.files);
    }
    // One path gives "Queue 1 file for the HotSync user:", three give "Queue 3 files for the
    // HotSync user:". The text shows only if the chooser opens.
    const std::string prompt = command.action == Action::Queue
                                   ? "Queue " + std::to_string(paths.size()) +
                                         (paths.size() == 1 ? " file" : " files") +
                                         " for the HotSync user:"
                                   : "The install queue of the HotSync user:";
    const std::optional<HotSyncUser> user = SelectUser(command, prompt);
    if (!user) {
        return kExitRefused; // cancelled: the user saw the choice and knows
    }
    InstallQueue queue = ConfiguredQueue(*user);
    const std::wstring who = UserLabel(*user);
    switch (command.action) {
    case Action::Queue: {
        std::wstring text = L"Queued for " + who + L", to be copied at the next HotSync:\n";
        // Append either returns all the new entries or throws, so the success message is never
        // sent for a partly queued list. The numbers shown are those just assigned.
        for (const QueueEntry& entry : queue.Append(paths)) {
            text += EntryLine(entry);
        }
        reporter.Done(text);
        return kExitDone;
    }
    case Action::List: {
        const std::vector<QueueEntry> entries = queue.Entries();
        std::wstring text = entries.empty() ? L"The install queue of " + who + L" is empty.\n"
                                            : L"The install queue of " + who + L":\n";
        for (const QueueEntry& entry : entries) {
            text += EntryLine(entry);
        }
        reporter.Show(text);
        return kExitDone;
    }
    case Action::Remove: {
        // Remove returns the entry it took out, because its path can no longer be read from the
        // file for the message.
        const QueueEntry removed = queue.Remove(command.entry);
        reporter.Done(L"Removed from the install queue of " + who + L":\n" + EntryLine(removed));
        return kExitDone;
    }
    case Action::Clear: {
        // An empty queue is no error here: the message then says "Removed 0 entries" and the exit
        // code is still kExitDone.
        const size_t count = queue.Clear();
        reporter.Done(L"Removed " + std::to_wstring(count) +
                      (count == 1 ? L" entry" : L" entries") + L" from the install queue of " +
                      who + L".");
        return kExitDone;
    }
    default:
        return kExitDone;
    }
}

} // namespace

int RunSlateQueue(const std::vector<std::wstring>& arguments, Reporter& reporter,
                  const std::string& program) {
    // Parsing happens inside the try, so a wrong command line is caught here as well. The two own
    // exception types must come before std::exception, their base: caught there, they would show
    // only "usage" or "refused" from what() instead of their message.
    try {
        return Run(ParseCommandLine(arguments), reporter, program);
    } catch (const UsageError& error) {
        reporter.Error(error.message + L"\n" + UsageText());
        return kExitUsage;
    } catch (const Refusal& refusal) {
        reporter.Error(refusal.message);
        return kExitRefused;
    } catch (const std::exception& failure) {
        reporter.Error(L"Unexpected failure: " + FromAnsi(failure.what()) +
                       L". Nothing was changed.");
        return kExitRefused;
    }
}

} // namespace slatequeue
