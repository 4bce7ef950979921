/*
 * Shows a modal form with a drop-down list of user names and turns the selection into a position
 * in the caller's list. The form's constructor wires up the controls and fills the list;
 * ChooseUser runs it and reads the index while the form still exists.
 */
#include "UserChooser.h"

#include "forms/ButtonControls.h"
#include "forms/ComboBox.h"
#include "forms/Form.h"
#include "forms/StaticControls.h"

namespace slatequeue {

namespace {

int Id(ChooserControl control) {
    return static_cast<int>(control);
}

class UserChooserForm : public forms::Form {
public:
    UserChooserForm(const std::vector<HotSyncUser>& users, const std::string& prompt)
        : Form(kChooserCaption, 300, 92),
          lPrompt(*this, Id(ChooserControl::lPrompt), {10, 10, 280, 13}, prompt),
          cbUser(*this, Id(ChooserControl::cbUser), {10, 28, 280, 21},
                 forms::ComboStyle::DropDownList),
          bOK(*this, Id(ChooserControl::bOK), {110, 62, 87, 22}, "OK"),
          bCancel(*this, Id(ChooserControl::bCancel), {203, 62, 87, 22}, "Cancel") {
        cbUser.SetTabOrder(0);
        cbUser.SetTabStop(true);
        bOK.SetTabOrder(1);
        bOK.SetTabStop(true);
        bCancel.SetTabOrder(2);
        bCancel.SetTabStop(true);
        SetDefaultButton(&bOK);
        SetCancelButton(&bCancel);
        bOK.result = forms::ModalResult::OK;
        bCancel.result = forms::ModalResult::Cancel;
        // Names are added in list order, one item per user, so an item's index is the user's
        // position even when two names are equal.
        for (const HotSyncUser& user : users) {
            cbUser.AddItem(user.name);
        }
        cbUser.SetItemIndex(0);
    }

    forms::Label lPrompt;
    forms::ComboBox cbUser;
    forms::PushButton bOK;
    forms::PushButton bCancel;
};

} // namespace

std::optional<size_t> ChooseUser(const std::vector<HotSyncUser>& users, const std::string& prompt) {
    UserChooserForm form(users, prompt);
    if (form.ShowModal() != forms::ModalResult::OK) {
        return std::nullopt;
    }
    const int chosen = form.cbUser.ItemIndex();
    // A negative index means no selection; it is tested before the cast, which would turn it into
    // a huge number.
    if (chosen < 0 || static_cast<size_t>(chosen) >= users.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(chosen);
}

} // namespace slatequeue
