// Push buttons and check boxes.
#pragma once

#include "Control.h"
#include "ModalResult.h"

#include <functional>
#include <string>

namespace forms {

using ClickHandler = std::function<void(Control& sender)>;

// A push button. A click first gives the form the button's modal result (when it has one), which
// closes the form once the click is handled, and then runs onClick.
class PushButton : public Control {
public:
    PushButton(Form& owner, int id, Bounds bounds, std::string caption);

    const std::string& Caption() const { return caption_; }
    ModalResult result = ModalResult::None;
    ClickHandler onClick;

    // Acts as a click by the user.
    void Click();

private:
    friend class Form;
    void CreateWindowIn(HWND parent, HFONT font) override;
    void Notify(WORD code) override;
    HBRUSH StaticColours(HDC) override { return nullptr; }
    // Draws the button with the thick default frame or without it.
    void ShowAsDefault(bool isDefault);

    std::string caption_;
};

// A check box that toggles on every click and then runs onClick.
class CheckBox : public Control {
public:
    CheckBox(Form& owner, int id, Bounds bounds, std::string caption);

    const std::string& Caption() const { return caption_; }
    bool Checked() const;
    void SetChecked(bool checked);
    ClickHandler onClick;

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    void SaveState() override;
    void Notify(WORD code) override;

    std::string caption_;
    bool checked_ = false;
};

} // namespace forms
