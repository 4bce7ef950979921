/*
 * Operates a dialog of the same process from another thread: finds it by caption, reads its
 * controls, sends clicks and text, and waits for the effects. Sent messages return once the
 * dialog's thread has handled them, whereas PressKey posts its input and uses Settle to learn when
 * the queue has been worked through. The waiting is done by polling in WaitFor. DialogWatcher runs
 * a script on its own thread, since the thread that shows a modal dialog is occupied until it
 * closes, and it asks a dialog left open by the script to close.
 */
#include "FormDriver.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace formdriver {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{5};

// The condition is tested before the deadline, so a limit of zero still makes one attempt.
// DialogWatcher relies on this for its single looks.
template <typename Condition> bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct Search {
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The process check keeps out windows of other programs that happen to have the same caption.
    if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
        TextOf(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The direct child of the dialog that holds the window (a combo box holds its edit field).
HWND ChildOfDialog(HWND dialog, HWND window) {
    // Climbs until the parent is the dialog. It ends with null when the window is not inside the
    // dialog, or is the dialog itself.
    while (window && GetParent(window) != dialog) {
        window = GetParent(window);
    }
    return window;
}

bool Usable(HWND control) {
    return control && IsWindowVisible(control) && IsWindowEnabled(control);
}

// Settle: a numbered marker message posted behind everything else is seen by a message hook on
// the dialog's thread when that thread takes it from its queue. Each call has its own number.
const UINT kMarker = RegisterWindowMessageA("SlatefeedDialogDriverMarker");
// Atomic because the driving thread numbers the markers while the hook records them on the
// dialog's thread.
std::atomic<WPARAM> lastMarker{0};
std::atomic<WPARAM> markerSeen{0};

LRESULT CALLBACK WatchForMarker(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // The hook also runs when a message is merely peeked at; only its removal from the queue
    // counts.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == kMarker) {
        markerSeen = message->wParam;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The marker hook on one thread, for as long as a Settle call waits.
class MarkerHook {
public:
    // The module may be null because the hook procedure and the hooked thread belong to this
    // process.
    explicit MarkerHook(DWORD thread)
        : hook_(SetWindowsHookExA(WH_GETMESSAGE, &WatchForMarker, nullptr, thread)) {}
    ~MarkerHook() {
        if (hook_) {
            UnhookWindowsHookEx(hook_);
        }
    }
    MarkerHook(const MarkerHook&) = delete;
    MarkerHook& operator=(const MarkerHook&) = delete;
    explicit operator bool() const { return hook_ != nullptr; }

private:
    HHOOK hook_;
};

} // namespace

DialogDriver DialogDriver::WaitForDialog(const char* caption, std::chrono::milliseconds limit) {
    Search search{caption, nullptr};
    WaitFor(
        [&] {
            EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        limit);
    // After a timeout the driver holds a null window.
    return DialogDriver(search.found);
}

HWND DialogDriver::Control(ControlRef control) const {
    return window_ ? GetDlgItem(window_, control.id) : nullptr;
}

std::string DialogDriver::Caption() const {
    return TextOf(window_);
}

SIZE DialogDriver::ClientSize() const {
    RECT client{};
    GetClientRect(window_, &client);
    return SIZE{client.right, client.bottom};
}

ControlView DialogDriver::View(ControlRef ref) const {
    ControlView view;
    HWND control = Control(ref);
    if (!control) {
        return view;
    }
    view.exists = true;
    char windowClass[64] = {};
    GetClassNameA(control, windowClass, sizeof windowClass);
    view.windowClass = windowClass;
    view.text = TextOf(control);
    view.enabled = IsWindowEnabled(control);
    view.visible = IsWindowVisible(control);
    GetWindowRect(control, &view.place);
    // Converts the rectangle's two corners from screen coordinates to the dialog's client area.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&view.place), 2);
    view.style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    view.exStyle = static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE));
    if (lstrcmpiA(windowClass, "Button") == 0) {
        view.checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    } else if (lstrcmpiA(windowClass, "ComboBox") == 0) {
        view.selection = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        const auto count = static_cast<int>(SendMessageA(control, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            const auto length = SendMessageA(control, CB_GETLBTEXTLEN, i, 0);
            // One extra character holds the terminator, which the resize then drops: a 3-letter
            // item gets a buffer of 4 and ends with size 3. An error result, being negative,
            // counts as length 0.
            std::string item(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
            SendMessageA(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
            item.resize(std::strlen(item.c_str()));
            view.items.push_back(item);
        }
    }
    return view;
}

std::optional<int> DialogDriver::Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!window_ || !GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info)) {
        return std::nullopt;
    }
    // Focus in a combo box's edit field is reported as the combo box's ID.
    HWND control = ChildOfDialog(window_, info.hwndFocus);
    if (!control) {
        return std::nullopt;
    }
    return GetDlgCtrlID(control);
}

bool DialogDriver::Click(ControlRef ref) {
    HWND control = Control(ref);
    if (!Usable(control)) {
        return false;
    }
    SendMessageA(control, BM_CLICK, 0, 0);
    return true;
}

bool DialogDriver::Pick(ControlRef ref, int position) {
    HWND control = Control(ref);
    if (!Usable(control) || position < 0) {
        return false;
    }
    if (SendMessageA(control, CB_SETCURSEL, position, 0) == CB_ERR) {
        return false;
    }
    // CB_SETCURSEL does not notify the parent, so the notification a user's choice would cause is
    // sent by hand.
    SendMessageA(window_, WM_COMMAND, MAKEWPARAM(ref.id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    return true;
}

bool DialogDriver::Type(ControlRef ref, const std::string& text) {
    HWND control = Control(ref);
    HWND edit = control ? FindWindowExA(control, nullptr, "Edit", nullptr) : nullptr;
    if (!Usable(control) || !edit) {
        return false;
    }
    // With everything selected, the first character typed replaces the old text. Empty text has no
    // such character, so a backspace deletes the selection instead.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    if (text.empty()) {
        SendMessageA(edit, WM_CHAR, VK_BACK, 1);
    }
    for (char c : text) {
        // The cast prevents sign extension: a character of value 0xE9 arrives as 0xE9, not as a
        // large value with the upper bits set.
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    return true;
}

void DialogDriver::Activate(std::chrono::milliseconds limit) const {
    if (GetForegroundWindow() != window_) {
        SetForegroundWindow(window_);
    }
    WaitFor([&] { return Focus().has_value() || !IsWindow(window_); }, limit);
}

bool DialogDriver::PressKey(UINT key, std::chrono::milliseconds limit) {
    if (!IsOpen()) {
        return false;
    }
    Activate(limit);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND target = window_;
    // The key goes to the focused control, as real typing would, or to the dialog when nothing has
    // the focus.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) && info.hwndFocus) {
        target = info.hwndFocus;
    }
    const UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    // The low word is the repeat count and the scan code starts at bit 16; the release also sets
    // bits 30 and 31. For Tab, with scan code 0x0F, this gives 0x000F0001 and 0xC00F0001.
    PostMessageA(target, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(target, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | 0xC0000000u));
    // A key that closes the dialog makes Settle return false, so a closed window is accepted as
    // success too.
    return Settle(limit) || WaitUntilClosed(limit);
}

void DialogDriver::PressCloseBox() {
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool DialogDriver::Settle(std::chrono::milliseconds limit) {
    if (!IsOpen()) {
        return false;
    }
    // The hook must be in place before the marker is posted, or the dialog's thread could take the
    // marker unnoticed.
    const MarkerHook hook(GetWindowThreadProcessId(window_, nullptr));
    if (!hook) {
        return false;
    }
    const WPARAM marker = ++lastMarker;
    PostMessageA(window_, kMarker, marker, 0);
    // Comparing for equality ignores a late marker from an earlier call that timed out.
    auto seen = [&] { return markerSeen.load() == marker; };
    WaitFor([&] { return seen() || !IsWindow(window_); }, limit);
    return seen() && IsWindow(window_);
}

bool DialogDriver::WaitUntilClosed(std::chrono::milliseconds limit) const {
    return WaitFor([&] { return !IsWindow(window_); }, limit);
}

bool DialogDriver::WaitForFocus(ControlRef control, std::chrono::milliseconds limit) const {
    return WaitFor(
        [&] {
            if (!Focus()) {
                Activate(limit);
            }
            // An empty focus never equals an ID, so this stays false until the wanted control has
            // the focus.
            return Focus() == control.id;
        },
        limit);
}

DialogWatcher::DialogWatcher(std::function<void(DialogDriver&)> script, const char* caption,
                             std::chrono::milliseconds limit) {
    // The thread uses this object and keeps the caption as a bare pointer, so the caption's text
    // must outlive the search.
    thread_ = std::thread([this, script = std::move(script), caption, limit] {
        DialogDriver dialog;
        WaitFor(
            [&] {
                // Read before the search, so one full look still follows a request to finish, and
                // a dialog already open by then is not missed.
                const bool finishing = finishing_.load();
                dialog = DialogDriver::WaitForDialog(caption, std::chrono::milliseconds(0));
                return dialog.Found() || finishing;
            },
            limit);
        found_ = dialog.Found();
        if (!found_) {
            return;
        }
        try {
            script(dialog);
        } catch (...) {
            // An exception leaving a thread's function would terminate the process, so it is
            // recorded as a flag.
            scriptFailed_ = true;
        }
        if (!dialog.WaitUntilClosed(limit)) {
            // Closing a leftover dialog lets the thread blocked in showing it continue.
            leftOpen_ = true;
            dialog.PressCloseBox();
            dialog.WaitUntilClosed(limit);
        }
    });
}

DialogWatcher::~DialogWatcher() {
    Finish();
}

void DialogWatcher::Finish() {
    // This only cuts the search short; a script already running is waited for. The joinable test
    // lets the destructor call this again after an explicit call.
    finishing_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace formdriver
