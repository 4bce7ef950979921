// A top-level dialog window with child controls, shown modally on the calling thread.
#pragma once

#include "Control.h"
#include "ModalResult.h"

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace forms {

class PushButton;

// The form's window has a caption and a fixed dialog border (no resizing), a white client area of
// the given size in pixels, the font Tahoma 11 pixels high (8 points at 96 DPI) for every control,
// and is centred on the screen. It exists only during ShowModal, so constructing a form creates no
// window and may happen anywhere, even while a DLL is being loaded.
//
// Keys while shown: Tab and Shift+Tab move the focus through the controls that are Tab stops, in
// Tab order; Enter presses the focused push button, otherwise the default button; Escape presses
// the cancel button. A disabled button is not pressed. The close box (and Alt+F4) always closes
// the form with the result Cancel, also while the cancel button is disabled.
class Form {
public:
    // The window class name of every form window.
    static constexpr const char* kWindowClass = "SlatefeedForm";

    Form(std::string caption, int clientWidth, int clientHeight);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the window and its controls, shows them modally until a modal result is set, then
    // destroys them and returns the result. Other windows of the calling thread are disabled
    // meanwhile. Throws when the window cannot be made, and passes on an exception thrown by an
    // event handler once the window is gone. A WM_QUIT ends the showing with Cancel and is posted
    // again for the caller's own loop.
    ModalResult ShowModal();

    HWND Handle() const { return handle_; } // null while not shown
    const std::string& Caption() const { return caption_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }

    ModalResult GetModalResult() const { return modalResult_; }
    // A result other than None closes the form once the current message is handled.
    void SetModalResult(ModalResult result);

    PushButton* DefaultButton() const { return defaultButton_; }
    void SetDefaultButton(PushButton* button) { defaultButton_ = button; }
    PushButton* CancelButton() const { return cancelButton_; }
    void SetCancelButton(PushButton* button) { cancelButton_ = button; }

    const std::vector<Control*>& Controls() const { return controls_; }

private:
    friend class CheckBox;
    friend class ComboBox;
    friend class Control;
    friend class PushButton;

    class Showing;

    void Add(Control& control) { controls_.push_back(&control); }
    void CreateWindows(HMODULE module, HWND owner, HFONT font);
    void SetWindowOrder();
    void FitAndCentre(HWND owner);
    void FocusFirst();
    void DestroyWindows();
    void RunModalLoop();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    Control* ControlOf(HWND window) const;

    // Called when a control takes the focus: the default frame is drawn on it when it is a push
    // button, else on the default button. Losing the focus to another window leaves it in place.
    void ShowDefaultFrameOn(PushButton* focused);
    // Tab, Enter and Escape; true when the key was the form's and must not be dispatched.
    bool HandleDialogKey(const MSG& message);

    std::string caption_;
    int clientWidth_;
    int clientHeight_;
    std::vector<Control*> controls_;
    PushButton* defaultButton_ = nullptr;
    PushButton* cancelButton_ = nullptr;
    HWND handle_ = nullptr;
    HWND savedFocus_ = nullptr;
    HFONT font_ = nullptr; // owned by ShowModal
    ModalResult modalResult_ = ModalResult::None;
    std::exception_ptr failure_;
};

} // namespace forms
