// Test support: finds a form (a dialog window) that this process shows, by its caption, reads its
// controls and acts on them as a person would, from a thread other than the one that shows it.
//
// Typical use, with the dialog shown modally by the test's own thread:
//
//     DialogWatcher watcher([](DialogDriver& dialog) {
//         EXPECT_TRUE(dialog.View(SetupControl::cbInstall).checked);
//         dialog.Click(SetupControl::bOK);
//     }, kSetupDialogCaption);
//     const auto result = fConduit_Setup->ShowModal();   // or CfgConduit(...),
//     ConfigureConduit(...) watcher.Finish(); EXPECT_TRUE(watcher.Found());
#pragma once

#include <type_traits>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace formdriver {

// How long to wait for the dialog to react before giving up; a failure deadline only.
inline constexpr std::chrono::milliseconds kWaitLimit{20000};

// A control given by its ID or by a name from an enumeration of the form's control IDs.
struct ControlRef {
    ControlRef(int id) : id(id) {}
    template <typename Name>
    requires std::is_enum_v<Name> ControlRef(Name control) : id(static_cast<int>(control)) {}
    int id;
};

// One control as the dialog shows it.
struct ControlView {
    bool exists = false;
    std::string windowClass; // "Button", "ComboBox", "Static" (as Windows spells it)
    std::string text;        // window text; for a combo box the edit field or the chosen item
    bool enabled = false;
    bool visible = false;
    RECT place{}; // in the dialog's client coordinates
    DWORD style = 0;
    DWORD exStyle = 0;
    bool checked = false;           // check boxes
    int selection = -1;             // combo boxes: the chosen position, -1 for none
    std::vector<std::string> items; // combo boxes: the list

    int Left() const { return place.left; }
    int Top() const { return place.top; }
    int Width() const { return place.right - place.left; }
    int Height() const { return place.bottom - place.top; }
};

class DialogDriver {
public:
    explicit DialogDriver(HWND window = nullptr) : window_(window) {}

    // Waits until this process shows a visible top-level window with the caption; the driver's
    // window is null when none appears within the limit.
    static DialogDriver WaitForDialog(const char* caption,
                                      std::chrono::milliseconds limit = kWaitLimit);

    bool Found() const { return window_ != nullptr; }
    bool IsOpen() const { return window_ && IsWindow(window_); }
    HWND Window() const { return window_; }
    HWND Control(ControlRef control) const;

    std::string Caption() const;
    SIZE ClientSize() const;
    ControlView View(ControlRef control) const;
    // The control that holds the keyboard focus (a combo box for its edit field), if any.
    std::optional<int> Focus() const;

    // Acting as the user. Each returns false, doing nothing, when the control is missing, hidden
    // or disabled, since a person could not use it then.
    // A mouse click: a button is pressed, a check box toggles.
    bool Click(ControlRef control);
    // Chooses the item at the position in a combo box's list.
    bool Pick(ControlRef control, int position);
    // Replaces the text of a combo box's edit field by typing (an empty text clears it).
    bool Type(ControlRef control, const std::string& text);

    // A key press for the focused control, passing through the dialog's message loop like a real
    // one; the dialog is brought to the foreground first. Returns once the dialog has handled it
    // (or closed): a following key then goes to the control that has the focus after this one.
    // False when the dialog was not open or the limit passed.
    bool PressKey(UINT key, std::chrono::milliseconds limit = kWaitLimit);
    // The window's close box.
    void PressCloseBox();
    // Waits until everything posted to the dialog so far has been handled; false when the dialog
    // closed meanwhile or the limit passed.
    bool Settle(std::chrono::milliseconds limit = kWaitLimit);
    bool WaitUntilClosed(std::chrono::milliseconds limit = kWaitLimit) const;
    bool WaitForFocus(ControlRef control, std::chrono::milliseconds limit = kWaitLimit) const;

private:
    // Brings the dialog to the foreground, as a person would by looking at it, and waits until
    // the focus is back on one of its controls. Other programs (tests running in parallel) may
    // take the foreground meanwhile, which takes the focus from the dialog's thread.
    void Activate(std::chrono::milliseconds limit) const;

    HWND window_;
};

// Runs a script against the dialog on a watcher thread while the constructing thread shows it.
// Construct it before the call that shows the dialog and call Finish after that call returned.
// When the script leaves the dialog open, the watcher closes it with the close box once the
// limit has passed, so the showing thread never hangs; LeftOpen then tells.
class DialogWatcher {
public:
    explicit DialogWatcher(std::function<void(DialogDriver&)> script, const char* caption,
                           std::chrono::milliseconds limit = kWaitLimit);
    ~DialogWatcher();
    DialogWatcher(const DialogWatcher&) = delete;
    DialogWatcher& operator=(const DialogWatcher&) = delete;

    // Joins the watcher. A dialog not found by now is no longer waited for: the call that was to
    // show it has returned.
    void Finish();
    bool Found() const { return found_; }
    bool LeftOpen() const { return leftOpen_; }
    // The script threw an exception (which the watcher caught).
    bool ScriptFailed() const { return scriptFailed_; }

private:
    std::thread thread_;
    std::atomic<bool> finishing_{false};
    bool found_ = false;
    bool leftOpen_ = false;
    bool scriptFailed_ = false;
};

} // namespace formdriver
