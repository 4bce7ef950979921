// Runs a program as a child process and collects its exit status and everything it printed on
// standard output and standard error, as one text: for tests and hosts that drive a program
// built beside them.
#pragma once

#include <string>
#include <vector>

namespace palmsim {

struct ChildResult {
    unsigned long exitCode = 0;
    std::string output;
};

// Quotes each argument for the Windows command line; throws std::runtime_error when the program
// cannot be started.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments);

// The path of the program called name in the folder of the running one.
std::string ProgramBesideThisOne(const std::string& name);

} // namespace palmsim
