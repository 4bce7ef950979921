// A function of a Palm desktop library, looked up by name once the library is loaded. Calling one
// that is not bound (library missing, or the name not exported) is an error of the operation that
// makes the call, not a crash.
#pragma once

#include <utility>
#include <windows.h>

class TEntryPointBase {
public:
    explicit TEntryPointBase(const char* name) : name_(name) {}
    TEntryPointBase(const TEntryPointBase&) = delete;
    TEntryPointBase& operator=(const TEntryPointBase&) = delete;

    void Bind(HMODULE library) {
        address_ = reinterpret_cast<void*>(GetProcAddress(library, name_));
    }
    void Reset() { address_ = nullptr; }
    bool IsBound() const { return address_ != nullptr; }
    const char* Name() const { return name_; }

protected:
    void* Require() const; // the address, or EConduitError when not bound

private:
    const char* name_;
    void* address_ = nullptr;
};

template <typename Fn> class TEntryPoint : public TEntryPointBase {
public:
    using TEntryPointBase::TEntryPointBase;

    template <typename... Args> decltype(auto) operator()(Args&&... args) const {
        return reinterpret_cast<Fn>(Require())(std::forward<Args>(args)...);
    }
};
