/*
 * Finds what a run destroyed by comparing two snapshots of the world folder, one taken when a
 * LossCheck is built and one when Losses is called. A snapshot maps lower-case relative paths to
 * file contents, with no content for a folder. Losses first goes through each settings file,
 * matching deleted queue entries to files on a card and comparing the remaining lines. That pass
 * also gathers which card names were queued or still wait, which the second pass needs to judge
 * card files that vanished or changed. Desktop sources are read at the time of the call, so they
 * must still be there then.
 */
#include "LossCheck.h"

#include <algorithm>
#include <string_view>
#include <windows.h>

namespace faulttable {
namespace {

// The simulated desktop's own records in the world folder, which its libraries write.
const std::set<std::string> kRecords = {"world.ini", "journal.txt", "hotsync.log", "conduits.ini"};

// Folds ASCII letters only and leaves other bytes as they are, so the result does not depend on
// the locale. Tree keys, section names and card names all go through here, because Windows file
// names and profile names ignore case.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return lower;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Adds everything below folder to the tree, depth first. The relative path is empty at the root,
// and each level passes its own lower-case key down as the prefix for the next.
void Walk(const std::string& folder, const std::string& relative, Tree& tree) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::string name = found.cFileName;
        // Following these two entries would make the recursion walk the same folders again and
        // again.
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "\\" + name;
        const std::string key = Lower(relative.empty() ? name : relative + "\\" + name);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[key] = std::nullopt;
            Walk(path, key, tree);
        } else {
            // The placeholder keeps a file that cannot be opened recorded as a file, since an
            // entry without content means a folder.
            tree[key] = ReadBytes(path).value_or("<unreadable>");
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

std::string FullPath(const std::string& path) {
    char full[4096] = {};
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // GetFullPathNameA returns 0 on failure and the size it needs when the buffer is too small, so
    // both cases fall back to the path as given.
    return length > 0 && length < sizeof full ? std::string(full, length) : path;
}

std::string Join(const std::string& head, const std::string& tail) {
    return head.empty() || head.back() == '\\' ? head + tail : head + "\\" + tail;
}

// The character after the prefix must be a backslash, or a sibling would match: "users\smithson"
// starts with "users\smith" but has "s" at that position, so it is not inside.
bool Within(const std::string& key, const std::string& folder) {
    return key == folder ||
           (key.size() > folder.size() && key.starts_with(folder) && key[folder.size()] == '\\');
}

std::string LastComponent(std::string_view path, const char* separators) {
    const size_t cut = path.find_last_of(separators);
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The name a queued file gets on the card: what follows the last "\" or ":" of its source.
std::string CardName(const std::string& entry) {
    // Only the first "=" separates key and value, so a path may hold more of them.
    // "DB1=C:\Books\Book.pdb" gives "C:\Books\Book.pdb" and then "book.pdb". A "/" is no separator
    // here: "sub/notes.pdb" stays whole.
    const std::string source = entry.substr(entry.find('=') + 1);
    return Lower(LastComponent(source, "\\:"));
}

std::string SourceOf(const std::string& entry) {
    return entry.substr(entry.find('=') + 1);
}

// Removes the first occurrence of each of these lines.
std::vector<std::string> Without(std::vector<std::string> lines,
                                 const std::vector<std::string>& removed) {
    // One erase per listed line, so a line that occurs twice and is listed once keeps its second
    // occurrence. The order of the remaining lines is unchanged.
    for (const std::string& line : removed) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        if (found != lines.end()) {
            lines.erase(found);
        }
    }
    return lines;
}

// The lines a dialog's OK may write or add: the [Setup] headers and its three keys.
std::vector<std::string> WithoutSetupKeys(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    bool inSetup = false;
    for (const std::string& line : lines) {
        // Taking front() needs a non-empty line, which ProfileLines guarantees by dropping blank
        // ones.
        if (line.front() == '[') {
            inSetup = Lower(line) == "[setup]";
            if (inSetup) {
                // The header is dropped as well as the keys, so a [Setup] section that exists on
                // one side only makes no difference. Other keys in the section are kept and still
                // compared.
                continue;
            }
        } else if (inSetup) {
            const std::string key = Lower(line.substr(0, line.find('=')));
            if (key == "directory" || key == "mediatype" || key == "conduit_enabled") {
                continue;
            }
        }
        kept.push_back(line);
    }
    return kept;
}

// Lines in one list and not the other, as a multiset difference.
std::vector<std::string> Missing(const std::vector<std::string>& from,
                                 const std::vector<std::string>& in) {
    // Each match uses up one line of this copy, so duplicates count: from {a, a} against {a}, one
    // "a" is missing.
    std::vector<std::string> left = in;
    std::vector<std::string> missing;
    for (const std::string& line : from) {
        const auto found = std::find(left.begin(), left.end(), line);
        if (found == left.end()) {
            missing.push_back(line);
        } else {
            left.erase(found);
        }
    }
    return missing;
}

std::string FirstDifference(const std::vector<std::string>& expected,
                            const std::vector<std::string>& actual) {
    const size_t count = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        const std::string got = i < actual.size() ? actual[i] : "(no line)";
        if (want != got) {
            return "line " + std::to_string(i + 1) + " is \"" + got.substr(0, 80) +
                   "\", expected \"" + want.substr(0, 80) + "\"";
        }
    }
    return "";
}

// Where things are in the world folder, as tree keys.
struct Layout {
    std::vector<std::string> cards;           // each volume's folder
    std::vector<std::string> conduitFolders;  // each user's "Slatefeed" folder inside the world
    std::map<std::string, uint32_t> settings; // each user's settings file, and the user
};

Layout LayoutOf(const palmsim::World& world) {
    // The closing backslash stops a sibling folder with a longer name from passing as inside the
    // world, and makes the remainder after substr a key in the same form Walk produces.
    const std::string root = Lower(FullPath(world.Folder())) + "\\";
    const auto relative = [&](const std::string& path) -> std::optional<std::string> {
        const std::string full = Lower(FullPath(path));
        if (!full.starts_with(root)) {
            return std::nullopt;
        }
        return full.substr(root.size());
    };
    Layout layout;
    for (const palmsim::Volume& volume : world.volumes) {
        if (const auto card = relative(world.VolumeFolder(volume.ref))) {
            layout.cards.push_back(*card);
        }
    }
    const std::string core = Lower(FullPath(world.CoreFolder())) + "\\";
    for (const palmsim::User& user : world.users) {
        const std::string userFolder = FullPath(Join(world.CoreFolder(), user.directory));
        const auto folder = relative(Join(userFolder, "Slatefeed"));
        if (!folder) {
            continue;
        }
        // A user's folder lies inside the core folder; a name that leads elsewhere (the core
        // itself, its parent) names no folder that unregistration may empty.
        const std::string lowerUser = Lower(userFolder);
        // The size test rules out a path equal to the core folder itself, which the prefix test
        // alone would accept.
        if (lowerUser.starts_with(core) && lowerUser.size() > core.size()) {
            layout.conduitFolders.push_back(*folder);
        }
        // The settings file is listed even when the folder was not accepted above, so its contents
        // are still checked. If two users lead to the same file, emplace keeps the first user.
        layout.settings.emplace(*folder + "\\slatefeed.ini", user.id);
    }
    return layout;
}

// Gives null both for a missing key and for a folder. The pointer refers into the tree, so the
// tree must outlive it.
const std::string* FileIn(const Tree& tree, const std::string& key) {
    const auto found = tree.find(key);
    return found != tree.end() && found->second ? &*found->second : nullptr;
}

} // namespace

// No value means the path could not be opened, which includes a folder, since opening one needs a
// flag not given here. An empty file gives an empty string instead, so callers can tell the two
// apart.
std::optional<std::string> ReadBytes(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        content.append(buffer, got);
    }
    CloseHandle(file);
    return content;
}

Tree TakeTree(const std::string& root) {
    Tree tree;
    Walk(root, "", tree);
    return tree;
}

// Brings profile text to a form where blank lines and spacing do not count: " DB1 = x " becomes
// "DB1=x" and "[ Setup ]" becomes "[Setup]". Comments and lines that are neither header nor key
// stay, trimmed, so losing one still shows.
std::vector<std::string> ProfileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = Trim(rest.substr(0, end));
        // The last line may have no newline. For "a=1" end is 3, and without the limit
        // remove_prefix would be asked for 4 of 3 characters.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty()) {
            continue;
        }
        const size_t close = line.find(']');
        const size_t equals = line.find('=');
        if (line.front() == '[' && close != std::string_view::npos) {
            lines.push_back("[" + std::string(Trim(line.substr(1, close - 1))) + "]");
        } else if (line.front() != ';' && equals != std::string_view::npos) {
            lines.push_back(std::string(Trim(line.substr(0, equals))) + "=" +
                            std::string(Trim(line.substr(equals + 1))));
        } else {
            lines.emplace_back(line);
        }
    }
    return lines;
}

// Collects the entries of the section in file order, whatever their keys are called. Commented-out
// entries are not queued, so they are left out even when they contain "=".
std::vector<std::string> QueueLines(const std::string& text) {
    std::vector<std::string> queue;
    bool inQueue = false;
    for (const std::string& line : ProfileLines(text)) {
        if (line.front() == '[') {
            inQueue = Lower(line) == "[installtoslot]";
        } else if (inQueue && line.front() != ';' && line.find('=') != std::string::npos) {
            queue.push_back(line);
        }
    }
    return queue;
}

// The snapshot is taken here, so the world must be fully arranged before construction and the run
// must come after it.
LossCheck::LossCheck(const palmsim::World& world)
    : world_(world), before_(TakeTree(world.Folder())) {}

std::vector<std::string> LossCheck::Losses(const Allowance& allowance) const {
    const Layout layout = LayoutOf(world_);
    const Tree after = TakeTree(world_.Folder());
    std::vector<std::string> losses;

    // The card's own folder does not count as on the card, so its removal is reported as a deleted
    // folder further down.
    const auto onCard = [&](const std::string& key) {
        return std::any_of(layout.cards.begin(), layout.cards.end(),
                           [&](const std::string& card) { return key.starts_with(card + "\\"); });
    };
    const auto within = [&](const std::string& key, const std::vector<std::string>& folders) {
        return std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& folder) { return Within(key, folder); });
    };
    const auto mayGo = [&](const std::string& key) {
        return allowance.conduitFoldersMayGo && within(key, layout.conduitFolders);
    };

    // The queues before and after, and what each deleted entry should have left on a card.
    std::map<std::string, std::vector<std::string>> queuedSources; // card name -> contents
    std::set<std::string> waiting; // card names of entries still queued with a readable source
    // This loop covers all users before any card file is judged, because one user's queue may
    // explain a change to a file on a card.
    for (const auto& [settings, user] : layout.settings) {
        const std::string* before = FileIn(before_, settings);
        const std::string* now = FileIn(after, settings);
        const std::vector<std::string> queueBefore =
            before ? QueueLines(*before) : std::vector<std::string>{};
        const std::vector<std::string> queueAfter =
            now ? QueueLines(*now) : std::vector<std::string>{};
        for (const std::string& entry : queueBefore) {
            if (const auto content = ReadBytes(SourceOf(entry))) {
                // Entries from different folders can share a card name, so each name keeps a list
                // and any of those contents is accepted later.
                queuedSources[CardName(entry)].push_back(*content);
            }
        }
        for (const std::string& entry : queueAfter) {
            // Only a source that can be read can replace the card's copy on a later run. An entry
            // whose source is missing therefore does not excuse a vanished card file.
            if (ReadBytes(SourceOf(entry))) {
                waiting.insert(CardName(entry));
            }
        }
        if (before == nullptr) {
            continue;
        }
        if (now == nullptr) {
            if (!mayGo(settings)) {
                losses.push_back("settings file gone: " + settings);
            }
            continue;
        }

        // Entries are compared as whole lines, so one whose path was altered counts as deleted
        // too.
        const std::vector<std::string> deleted = Missing(queueBefore, queueAfter);
        for (const std::string& entry : deleted) {
            const std::optional<std::string> source = ReadBytes(SourceOf(entry));
            const bool onACard =
                source && std::any_of(after.begin(), after.end(), [&](const auto& item) {
                    // Name and content must both match, in any folder of any card. An older copy
                    // under the same name with other bytes does not justify deleting the entry.
                    return item.second && *item.second == *source && onCard(item.first) &&
                           LastComponent(item.first, "\\") == CardName(entry);
                });
            if (!onACard) {
                losses.push_back("queue entry deleted without its file on the card: " +
                                 entry.substr(0, 120));
            }
        }

        // What should remain is the old file minus the deleted entries, in the same order. Any
        // line added, altered or moved beyond that makes the lists differ.
        std::vector<std::string> expected = Without(ProfileLines(*before), deleted);
        std::vector<std::string> actual = ProfileLines(*now);
        // Both sides lose the same lines, so a rewritten [Setup] key is ignored while every other
        // line must still match.
        if (allowance.setupRewritten.contains(user)) {
            expected = WithoutSetupKeys(expected);
            actual = WithoutSetupKeys(actual);
        }
        if (expected != actual) {
            losses.push_back("settings file not intact: " + settings + ": " +
                             FirstDifference(expected, actual));
        }
    }

    // Walks the earlier snapshot only, so files that are new since then are never losses. Settings
    // files were judged line by line above and are skipped here.
    for (const auto& [key, content] : before_) {
        if (kRecords.contains(key) || layout.settings.contains(key) || mayGo(key)) {
            continue;
        }
        const auto now = after.find(key);
        if (onCard(key)) {
            const std::string name = LastComponent(key, "\\");
            if (now == after.end()) {
                // A missing card file is accepted while an entry for that name is still queued
                // with a readable source, as after a failed replacement.
                if (!waiting.contains(name)) {
                    losses.push_back("card file lost: " + key);
                }
            } else if (now->second != content) {
                // New content is accepted if it equals a source queued before the run, even when
                // its entry is still there, as when the host dies between copy and deletion. A
                // name that was never queued gets an empty list, so any change to it is a loss.
                const auto& sources = queuedSources[name];
                if (!now->second ||
                    std::find(sources.begin(), sources.end(), *now->second) == sources.end()) {
                    losses.push_back("card file changed: " + key);
                }
            }
            continue;
        }
        // Off the cards nothing may vanish or change. A file that became a folder, or the reverse,
        // also counts as changed, because only one of the two has content.
        if (now == after.end()) {
            losses.push_back((content ? "file deleted: " : "folder deleted: ") + key);
        } else if (now->second != content) {
            losses.push_back("file changed: " + key);
        }
    }
    return losses;
}

} // namespace faulttable
