/*
 * Polls from a thread of its own for visible dialogs of this process, records what each one shows
 * and closes it by posting a button click. Watch repeats find, read, record and close until Stop
 * sets the atomic flag, joins the thread and hands back the records. The list of records is shared
 * between the threads and guarded by the mutex.
 */
#include "MessageBoxWatcher.h"

#include <chrono>
#include <future>
#include <windows.h>

namespace {

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

struct DialogSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<DialogSearch*>(context);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != search->process || ClassOf(window) != "#32770" || !IsWindowVisible(window)) {
        return TRUE;
    }
    search->found = window;
    // Returning FALSE ends the enumeration at the first match. EnumWindows then reports FALSE as
    // well, so the caller goes by the found handle instead.
    return FALSE;
}

// A dialog window of this process: message boxes are dialogs of class "#32770".
HWND FindOwnDialog() {
    DialogSearch search{GetCurrentProcessId(), nullptr};
    EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct BoxControls {
    SeenMessageBox box;
    HWND closeButton = nullptr;
};

BoxControls Read(HWND dialog, void* errorIcon) {
    BoxControls controls;
    controls.box.title = TextOf(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const std::string kind = ClassOf(child);
        if (kind == "Button") {
            const std::string caption = TextOf(child);
            controls.box.buttons.push_back(caption);
            // The first button is kept until one captioned OK replaces it: Yes and No give Yes,
            // Cancel and OK give OK.
            if (controls.closeButton == nullptr || caption == "OK") {
                controls.closeButton = child;
            }
        } else if (kind == "Static") {
            // The type is only part of the style bits, so the rest must be masked off before
            // comparing.
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                const auto icon = reinterpret_cast<void*>(SendMessageA(child, STM_GETICON, 0, 0));
                controls.box.errorIcon = icon != nullptr && icon == errorIcon;
            } else if (const std::string text = TextOf(child); !text.empty()) {
                controls.box.text = text;
            }
        }
    }
    return controls;
}

} // namespace

MessageBoxWatcher::MessageBoxWatcher() {
    // System icons are shared, so loading this one again gives the same handle, and Read can
    // recognise the error icon by comparing handles.
    errorIcon_ = LoadIconA(nullptr, IDI_HAND);
    std::promise<void> running;
    std::future<void> started = running.get_future();
    thread_ = std::thread([this, &running] {
        running.set_value();
        Watch();
    });
    started.wait();
}

MessageBoxWatcher::~MessageBoxWatcher() {
    Stop();
}

std::vector<SeenMessageBox> MessageBoxWatcher::Stop() {
    stop_ = true;
    // The destructor calls Stop again after a test has done so; joining a thread twice would
    // throw.
    if (thread_.joinable()) {
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    return seen_;
}

void MessageBoxWatcher::Watch() {
    while (!stop_) {
        HWND dialog = FindOwnDialog();
        if (dialog == nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        const BoxControls controls = Read(dialog, errorIcon_);
        {
            // Recorded before the click is posted, so a box's entry is in the list by the time
            // that click closes it.
            std::lock_guard lock(mutex_);
            seen_.push_back(controls.box);
        }
        const int id = controls.closeButton ? GetDlgCtrlID(controls.closeButton) : IDCANCEL;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(controls.closeButton));
        // The same handle may come back for the next box; wait until this one is gone.
        while (IsWindow(dialog) && !stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}
