/*
 * Turns a call through an unbound entry point into an exception naming the function.
 */
#include "EntryPoint.h"

#include "ConduitErrors.h"

void* TEntryPointBase::Require() const {
    if (address_ == nullptr)
        throw EConduitError(std::string("Palm desktop function ") + name_ + " is not bound");
    return address_;
}
