// Where SlateQueue's messages go: a console's standard output and error, or, for a run from
// Explorer or "Send To" (no console of its own to show them), message boxes.
#pragma once

#include <string>

namespace slatequeue {

class Reporter {
public:
    virtual ~Reporter() = default;
    // Why nothing was done.
    virtual void Error(const std::wstring& text) = 0;
    // What was asked for: a listing, the usage text.
    virtual void Show(const std::wstring& text) = 0;
    // What was done; a run without a console keeps this to itself.
    virtual void Done(const std::wstring& text) = 0;
};

// Writes to the standard handles: to a console as wide text, to a file or pipe in the ANSI code
// page, with CR LF line ends.
class ConsoleReporter : public Reporter {
public:
    void Error(const std::wstring& text) override;
    void Show(const std::wstring& text) override;
    void Done(const std::wstring& text) override;
};

// Message boxes titled "Slatefeed", owned by no window.
class BoxReporter : public Reporter {
public:
    void Error(const std::wstring& text) override;
    void Show(const std::wstring& text) override;
    void Done(const std::wstring&) override {}
};

// The caption of SlateQueue's message boxes.
inline constexpr const wchar_t* kBoxTitle = L"Slatefeed";

} // namespace slatequeue
