// A plain text table with aligned columns, and the number formats it is filled with.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace condbench {

class Table {
public:
    explicit Table(std::vector<std::string> headers) : headers_(std::move(headers)) {}
    void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    // The first column left-aligned, the others right-aligned, two spaces apart, with a rule
    // under the headers.
    void Print(std::ostream& out) const;

private:
    std::vector<std::string> headers_;
    std::vector<std::vector<std::string>> rows_;
};

std::string Fixed(double value, int decimals);
std::string Count(uint64_t value);

} // namespace condbench
