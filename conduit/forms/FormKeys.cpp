// The form's own keyboard interface: Tab, Enter and Escape, and the default frame that follows the
// focus. Windows' dialog manager is not used for these, because its handling differs between
// Windows and Wine (and it ignores Escape and the close box while the cancel button is disabled
// in a way the form layer must not depend on).
#include "ButtonControls.h"
#include "Form.h"

namespace forms {
namespace {

// An open drop-down list keeps Enter and Escape to close itself.
bool InOpenDropDown(HWND window, HWND form) {
    for (; window && window != form; window = GetParent(window)) {
        char name[16] = {};
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, "ComboBox") == 0) {
            return SendMessageA(window, CB_GETDROPPEDSTATE, 0, 0) != 0;
        }
    }
    return false;
}

} // namespace

bool Form::HandleDialogKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !handle_) {
        return false;
    }
    if (message.hwnd != handle_ && !IsChild(handle_, message.hwnd)) {
        return false;
    }
    const auto key = static_cast<UINT>(message.wParam);
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) {
        return false;
    }
    if (key != VK_TAB && InOpenDropDown(message.hwnd, handle_)) {
        return false;
    }
    const auto wanted =
        SendMessageA(message.hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&message));
    if ((wanted & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) ||
        (key == VK_TAB && (wanted & DLGC_WANTTAB))) {
        return false;
    }

    // The control that has the focus now (keys typed ahead were posted to an earlier one), or the
    // one that had it when the form was last deactivated.
    HWND focus = GetFocus();
    if (!focus || !IsChild(handle_, focus)) {
        focus = savedFocus_ && IsWindow(savedFocus_) ? savedFocus_ : message.hwnd;
    }
    Control* focused = ControlOf(focus);
    switch (key) {
    case VK_TAB: {
        const bool backwards = GetKeyState(VK_SHIFT) < 0;
        HWND next = GetNextDlgTabItem(handle_, focused ? focused->Handle() : nullptr,
                                      backwards ? TRUE : FALSE);
        if (next && IsChild(handle_, next)) {
            SetFocus(next);
            if (Control* control = ControlOf(next)) {
                control->TabbedInto();
            }
        }
        return true;
    }
    case VK_RETURN: {
        auto* button = dynamic_cast<PushButton*>(focused);
        if (!button) {
            button = defaultButton_;
        }
        if (button && button->Handle() && IsWindowEnabled(button->Handle())) {
            button->Click();
        }
        return true;
    }
    default: // VK_ESCAPE
        if (cancelButton_ && cancelButton_->Handle() && IsWindowEnabled(cancelButton_->Handle())) {
            cancelButton_->Click();
        }
        return true;
    }
}

void Form::ShowDefaultFrameOn(PushButton* focused) {
    PushButton* framed = focused ? focused : defaultButton_;
    for (Control* control : controls_) {
        if (auto* button = dynamic_cast<PushButton*>(control)) {
            button->ShowAsDefault(button == framed);
        }
    }
}

} // namespace forms
