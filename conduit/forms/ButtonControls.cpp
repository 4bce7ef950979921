/*
 * Wraps the Windows BUTTON class as push buttons and check boxes. The form passes notification
 * codes to Notify, which turns clicks into onClick calls and reports focus changes for the default
 * frame. A check box's state lives in the object while it has no window and in the window
 * otherwise.
 */
#include "ButtonControls.h"

#include "Form.h"

#include <utility>

namespace forms {

PushButton::PushButton(Form& owner, int id, Bounds bounds, std::string caption)
    : Control(owner, id, bounds), caption_(std::move(caption)) {
    SetTabStop(true);
}

void PushButton::Click() {
    // The result is set before onClick runs, so the handler can still replace it: the modal loop
    // looks at it only after the click is handled.
    if (result != ModalResult::None) {
        Owner().SetModalResult(result);
    }
    if (onClick) {
        onClick(*this);
    }
}

void PushButton::CreateWindowIn(HWND parent, HFONT font) {
    // BS_NOTIFY reports focus changes, so the default frame can follow the focused button.
    const DWORD type = Owner().DefaultButton() == this ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    CreateChild(parent, font, "BUTTON", type | BS_NOTIFY, 0, caption_.c_str());
}

void PushButton::Notify(WORD code) {
    switch (code) {
    case BN_CLICKED:
        Click();
        break;
    case BN_SETFOCUS:
        Owner().ShowDefaultFrameOn(this);
        break;
    }
}

void PushButton::ShowAsDefault(bool isDefault) {
    if (!Handle()) {
        return;
    }
    const auto style = static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE));
    const bool shown = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (shown != isDefault) {
        const DWORD type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // BM_SETSTYLE takes the low word of the style. Only the type bits change, so BS_NOTIFY
        // survives: 0x4001 with the frame becomes 0x4000 without it.
        SendMessageA(Handle(), BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
    }
}

CheckBox::CheckBox(Form& owner, int id, Bounds bounds, std::string caption)
    : Control(owner, id, bounds), caption_(std::move(caption)) {
    SetTabStop(true);
}

bool CheckBox::Checked() const {
    if (Handle()) {
        return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    return checked_;
}

void CheckBox::SetChecked(bool checked) {
    checked_ = checked;
    if (Handle()) {
        SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void CheckBox::CreateWindowIn(HWND parent, HFONT font) {
    CreateChild(parent, font, "BUTTON", BS_AUTOCHECKBOX | BS_NOTIFY, 0, caption_.c_str());
    // CreateChild has stored the handle by now, so this reaches the new window.
    SetChecked(checked_);
}

void CheckBox::SaveState() {
    // Must run while the window still exists, as Checked reads from it.
    checked_ = Checked();
}

void CheckBox::Notify(WORD code) {
    if (code == BN_SETFOCUS) {
        Owner().ShowDefaultFrameOn(nullptr);
    } else if (code == BN_CLICKED && onClick) {
        onClick(*this);
    }
}

} // namespace forms
