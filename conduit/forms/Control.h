// The base of the child controls of a form.
#pragma once

#include <windows.h>

namespace forms {

class Form;

// A control's place in its form's client area, in pixels.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One child control of a form, created in the form's constructor and registered with it in
// declaration order (the form order). The form creates the control's window only while it is shown,
// so the control keeps its state in this object and puts it into the window when the window is
// created; while the window exists, the state is read from and written to the window.
class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return id_; }
    const Bounds& Place() const { return bounds_; }
    HWND Handle() const { return handle_; } // null while the form is not shown
    Form& Owner() const { return owner_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Place in the Tab order, from 0; -1 for controls that never take the focus. Controls with a
    // place come first in the window order (which is the order Tab follows), sorted by it.
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    // Whether the Tab key stops at this control.
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }

protected:
    Control(Form& owner, int id, Bounds bounds);

    // Creates the window as a child of parent, at the control's place, with its ID, enabled state,
    // Tab stop and the form's font. Throws std::system_error when Windows refuses.
    HWND CreateChild(HWND parent, HFONT font, const char* windowClass, DWORD style, DWORD exStyle,
                     const char* text);

    // Hooks the form calls while it is shown.
    // Creates the control's window and puts the object's state into it.
    virtual void CreateWindowIn(HWND parent, HFONT font) = 0;
    // Copies what the user can change from the window into the object before the window goes.
    virtual void SaveState() {}
    // Releases what the window needed besides itself, once it has been destroyed.
    virtual void WindowDestroyed() {}
    // A notification code of WM_COMMAND from this control's window.
    virtual void Notify(WORD /*code*/) {}
    // The answer to WM_CTLCOLORSTATIC for this control: a brush after setting up dc, or null for
    // Windows' default colours. Controls sit on the form's white background by default.
    virtual HBRUSH StaticColours(HDC dc);
    // Runs after the Tab key moved the focus onto this control.
    virtual void TabbedInto() {}
    // Paints an owner-drawn control (WM_DRAWITEM).
    virtual void Draw(const DRAWITEMSTRUCT& /*item*/) {}

private:
    friend class Form;

    void Detach();

    Form& owner_;
    int id_;
    Bounds bounds_;
    HWND handle_ = nullptr;
    bool enabled_ = true;
    int tabOrder_ = -1;
    bool tabStop_ = false;
};

} // namespace forms
