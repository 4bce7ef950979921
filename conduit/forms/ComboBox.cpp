#include "ComboBox.h"

#include "Form.h"

#include <stdexcept>
#include <string>

namespace forms {
namespace {

// Room of the dropped-down list below the closed box.
constexpr int kDroppedListHeight = 120;

std::string WindowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

ComboBox::ComboBox(Form& owner, int id, Bounds bounds, ComboStyle style)
    : Control(owner, id, bounds), style_(style) {
    SetTabStop(true);
}

void ComboBox::ClearItems() {
    items_.clear();
    itemIndex_ = -1;
    if (style_ == ComboStyle::DropDownList) {
        text_.clear();
    }
    if (Handle()) {
        SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
    }
}

void ComboBox::AddItem(const std::string& item) {
    items_.push_back(item);
    if (Handle()) {
        const LRESULT added =
            SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        if (added < 0) {
            items_.pop_back();
            throw std::runtime_error("combo box refused an item");
        }
    }
}

int ComboBox::ItemIndex() const {
    if (Handle()) {
        return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
    }
    return itemIndex_;
}

void ComboBox::SetItemIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= items_.size()) {
        index = -1;
    }
    itemIndex_ = index;
    if (style_ == ComboStyle::DropDownList || index >= 0) {
        text_ = index >= 0 ? items_[static_cast<size_t>(index)] : std::string();
    }
    if (Handle()) {
        SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

std::string ComboBox::Text() const {
    if (Handle()) {
        return WindowText(Handle());
    }
    return text_;
}

void ComboBox::SetText(const std::string& text) {
    if (style_ == ComboStyle::DropDownList) {
        // Choice only: the text chooses the item that carries it.
        int found = -1;
        for (size_t i = 0; i < items_.size() && found < 0; ++i) {
            if (items_[i] == text) {
                found = static_cast<int>(i);
            }
        }
        SetItemIndex(found);
        return;
    }
    text_ = text;
    itemIndex_ = -1;
    if (Handle()) {
        SetWindowTextA(Handle(), text.c_str());
    }
}

void ComboBox::CreateWindowIn(HWND parent, HFONT font) {
    const DWORD kind = style_ == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN;
    // The window's height includes the dropped-down list; the closed box is fitted afterwards.
    HWND window = CreateChild(parent, font, "COMBOBOX", kind | CBS_AUTOHSCROLL | WS_VSCROLL, 0, "");
    SetWindowPos(window, nullptr, 0, 0, Place().width, Place().height + kDroppedListHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitClosedHeight();
    for (const std::string& item : items_) {
        SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    if (itemIndex_ >= 0) {
        SendMessageA(window, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    }
    if (style_ == ComboStyle::DropDown) {
        SetWindowTextA(window, text_.c_str()); // also text typed after a pick
    }
}

// Windows sizes the closed box from the font. Set the selection field's height so that the closed
// box has exactly the height of the control's place. How the field height relates to the box's
// height differs between systems (Wine reads back more than was set), so measure and correct.
void ComboBox::FitClosedHeight() {
    auto closedHeight = [&] {
        RECT closed{};
        GetWindowRect(Handle(), &closed);
        return static_cast<int>(closed.bottom - closed.top);
    };
    int field = static_cast<int>(SendMessageA(Handle(), CB_GETITEMHEIGHT, WPARAM(-1), 0));
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int difference = Place().height - closedHeight();
        if (difference == 0 || field + difference <= 0) {
            return;
        }
        field += difference;
        SendMessageA(Handle(), CB_SETITEMHEIGHT, WPARAM(-1), field);
    }
}

void ComboBox::Notify(WORD code) {
    if (code == CBN_SETFOCUS) {
        Owner().ShowDefaultFrameOn(nullptr);
    }
}

void ComboBox::SaveState() {
    itemIndex_ = ItemIndex();
    text_ = Text();
}

void ComboBox::TabbedInto() {
    if (style_ == ComboStyle::DropDown) {
        SendMessageA(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    }
}

} // namespace forms
