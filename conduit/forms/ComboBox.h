// Combo boxes: a drop-down list to choose from, or an edit field with suggestions.
#pragma once

#include "Control.h"

#include <string>
#include <vector>

namespace forms {

enum class ComboStyle {
    DropDownList, // choice only; the text is the chosen item
    DropDown,     // free text in an edit field, the items offered as suggestions
};

class ComboBox : public Control {
public:
    ComboBox(Form& owner, int id, Bounds bounds, ComboStyle style);

    ComboStyle Style() const { return style_; }

    const std::vector<std::string>& Items() const { return items_; }
    void ClearItems();
    void AddItem(const std::string& item);

    // The chosen item's position, or -1 when none is chosen. Setting a position outside the list
    // chooses none.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // For DropDown the edit field's text; for DropDownList the chosen item or empty.
    std::string Text() const;
    void SetText(const std::string& text);

private:
    void CreateWindowIn(HWND parent, HFONT font) override;
    void SaveState() override;
    HBRUSH StaticColours(HDC) override { return nullptr; }
    void Notify(WORD code) override;
    void TabbedInto() override;
    void FitClosedHeight();

    ComboStyle style_;
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    std::string text_;
};

} // namespace forms
