#include "Form.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "ButtonControls.h"
#include "CodeModule.h"
#include "GdiObject.h"

namespace forms {
namespace {

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS;
constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// Tahoma 8 points is 11 pixels at 96 DPI; a negative height asks for the character height.
OwnedFont CreateFormFont() {
    OwnedFont font(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, "Tahoma"));
    if (!font) {
        throw std::runtime_error("cannot create the form font");
    }
    return font;
}

[[noreturn]] void ThrowLastError(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

// Registers the form window class on construction and unregisters it on destruction. A class
// registered by a DLL outlives the DLL's unloading, and a later load at another address would then
// find a stale window procedure; keeping the registration as short as a showing avoids that.
class WindowClassRegistration {
public:
    WindowClassRegistration(HMODULE module, const char* name, WNDPROC procedure)
        : module_(module), name_(name) {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        windowClass.lpszClassName = name;
        if (!RegisterClassExA(&windowClass)) {
            ThrowLastError("RegisterClassEx");
        }
    }
    ~WindowClassRegistration() { UnregisterClassA(name_, module_); }
    WindowClassRegistration(const WindowClassRegistration&) = delete;
    WindowClassRegistration& operator=(const WindowClassRegistration&) = delete;

private:
    HMODULE module_;
    const char* name_;
};

// Disables every visible, enabled top-level window of the calling thread except the form, so the
// host's own windows take no input while the form is modal; enables them again on destruction.
class DisabledThreadWindows {
public:
    explicit DisabledThreadWindows(HWND form) : form_(form) {
        EnumThreadWindows(GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (HWND window : disabled_) {
            EnableWindow(window, FALSE);
        }
    }
    ~DisabledThreadWindows() {
        for (HWND window : disabled_) {
            if (IsWindow(window)) {
                EnableWindow(window, TRUE);
            }
        }
    }
    DisabledThreadWindows(const DisabledThreadWindows&) = delete;
    DisabledThreadWindows& operator=(const DisabledThreadWindows&) = delete;

private:
    static BOOL CALLBACK Collect(HWND window, LPARAM self) {
        auto* windows = reinterpret_cast<DisabledThreadWindows*>(self);
        if (window != windows->form_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
            try {
                windows->disabled_.push_back(window);
            } catch (...) {
                return FALSE; // out of memory: the windows collected so far are still handled
            }
        }
        return TRUE;
    }

    HWND form_;
    std::vector<HWND> disabled_;
};

} // namespace

// Destroys the windows on every way out of ShowModal.
class Form::Showing {
public:
    explicit Showing(Form& form) : form_(form) {}
    ~Showing() { form_.DestroyWindows(); }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

private:
    Form& form_;
};

Form::Form(std::string caption, int clientWidth, int clientHeight)
    : caption_(std::move(caption)), clientWidth_(clientWidth), clientHeight_(clientHeight) {}

Form::~Form() {
    DestroyWindows();
}

void Form::SetModalResult(ModalResult result) {
    modalResult_ = result;
    // A result set while a sent message is handled would otherwise wait for the next posted one.
    if (handle_ && result != ModalResult::None) {
        PostMessageA(handle_, WM_NULL, 0, 0);
    }
}

ModalResult Form::ShowModal() {
    if (handle_) {
        throw std::logic_error("the form is already shown");
    }
    modalResult_ = ModalResult::None;
    failure_ = nullptr;
    savedFocus_ = nullptr;
    {
        const HMODULE module = CodeModule();
        WindowClassRegistration windowClass(module, kWindowClass, &WindowProc);
        OwnedFont font = CreateFormFont();
        // The host's active window owns the form, so the form stays above it.
        const HWND owner = GetActiveWindow();
        Showing showing(*this);
        CreateWindows(module, owner, font.get());
        // Declared last, so the host's windows are enabled again before the form is destroyed
        // and the activation returns to them.
        DisabledThreadWindows disabled(handle_);
        ShowWindow(handle_, SW_SHOWNORMAL);
        if (!GetFocus() || !IsChild(handle_, GetFocus())) {
            FocusFirst();
        }
        RunModalLoop();
    }
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    return modalResult_;
}

void Form::CreateWindows(HMODULE module, HWND owner, HFONT font) {
    RECT frame{0, 0, clientWidth_, clientHeight_};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    // WM_NCCREATE stores the handle, so messages sent during creation already reach this form.
    if (!CreateWindowExA(kFormExStyle, kWindowClass, caption_.c_str(), kFormStyle, 0, 0,
                         frame.right - frame.left, frame.bottom - frame.top, owner, nullptr, module,
                         this)) {
        ThrowLastError("CreateWindowEx of a form");
    }
    font_ = font;
    for (Control* control : controls_) {
        control->CreateWindowIn(handle_, font);
    }
    SetWindowOrder();
    FitAndCentre(owner);
}

// Tab follows the window order, so the controls with a Tab order come first, sorted by it. The
// others follow in reverse form order: a later control lies above an earlier one it overlaps
// (a title over a picture), as it is painted after it.
void Form::SetWindowOrder() {
    std::vector<Control*> order;
    for (Control* control : controls_) {
        if (control->TabOrder() >= 0) {
            order.push_back(control);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabOrder() < b->TabOrder();
    });
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->TabOrder() < 0) {
            order.push_back(*it);
        }
    }
    HWND above = HWND_TOP;
    for (Control* control : order) {
        SetWindowPos(control->Handle(), above, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control->Handle();
    }
}

// Corrects the frame when the system's frame metrics made the client area differ from the
// requested size, then centres the window in the work area of the owner's (or the primary) screen.
void Form::FitAndCentre(HWND owner) {
    RECT window{};
    RECT client{};
    GetWindowRect(handle_, &window);
    GetClientRect(handle_, &client);
    const int width = (window.right - window.left) + clientWidth_ - client.right;
    const int height = (window.bottom - window.top) + clientHeight_ - client.bottom;

    const HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                   : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoA(monitor, &info)) {
        area = info.rcWork;
    }
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::FocusFirst() {
    HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
    SetFocus(first && IsChild(handle_, first) ? first : handle_);
}

void Form::DestroyWindows() {
    if (handle_) {
        for (Control* control : controls_) {
            if (control->Handle()) {
                control->SaveState();
            }
        }
        DestroyWindow(handle_);
        handle_ = nullptr;
    }
    for (Control* control : controls_) {
        control->Detach();
    }
    savedFocus_ = nullptr;
    font_ = nullptr;
}

void Form::RunModalLoop() {
    while (modalResult_ == ModalResult::None) {
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == -1) {
            ThrowLastError("GetMessage");
        }
        if (got == 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            modalResult_ = ModalResult::Cancel;
            break;
        }
        if (!HandleDialogKey(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // No exception may unwind through Windows: keep the first one, close the form, and let
    // ShowModal throw it once the window is gone.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        if (!form->failure_) {
            form->failure_ = std::current_exception();
        }
        form->SetModalResult(ModalResult::Cancel);
        return 0;
    }
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETFONT:
        // Like a dialog, the form answers with the font of its controls.
        return reinterpret_cast<LRESULT>(font_);
    case WM_CLOSE:
        // The close box cancels, whether or not the cancel button is enabled.
        SetModalResult(ModalResult::Cancel);
        return 0;
    case WM_COMMAND:
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            control->Notify(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (Control* control = ControlOf(item->hwndItem)) {
            control->Draw(*item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
        if (Control* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            if (HBRUSH brush = control->StaticColours(reinterpret_cast<HDC>(wParam))) {
                return reinterpret_cast<LRESULT>(brush);
            }
        }
        break;
    case WM_ACTIVATE:
        // Keep the focused control while another window is active, and give it back.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus)) {
                savedFocus_ = focus;
            }
            return 0;
        }
        if (savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_)) {
            SetFocus(savedFocus_);
        } else {
            FocusFirst();
        }
        return 0;
    case WM_SETFOCUS:
        // The form itself never keeps the focus while a control can take it.
        if (savedFocus_ && IsWindow(savedFocus_) && IsWindowEnabled(savedFocus_)) {
            SetFocus(savedFocus_);
        } else if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE);
                   first && IsChild(handle_, first)) {
            SetFocus(first);
        }
        return 0;
    }
    return DefWindowProcA(handle_, message, wParam, lParam);
}

// The control whose window is the given one or holds it (a combo box's edit field).
Control* Form::ControlOf(HWND window) const {
    while (window && window != handle_) {
        for (Control* control : controls_) {
            if (control->Handle() == window) {
                return control;
            }
        }
        window = GetParent(window);
    }
    return nullptr;
}

} // namespace forms
