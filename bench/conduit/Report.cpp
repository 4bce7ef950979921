/*
 * Lays out rows of text as an aligned table and formats the numbers put into it. Print goes over
 * the rows twice: first to find each column's widest cell, then to pad the cells to that width.
 * The headers fix the number of columns, so a shorter row gets blank cells and extra cells are
 * ignored.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>

namespace condbench {

void Table::Print(std::ostream& out) const {
    std::vector<size_t> widths(headers_.size(), 0);
    const auto measure = [&](const std::vector<std::string>& row) {
        for (size_t i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    };
    measure(headers_);
    for (const auto& row : rows_)
        measure(row);
    const auto print = [&](const std::vector<std::string>& row) {
        std::string line;
        for (size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < row.size() ? row[i] : "";
            const std::string pad(widths[i] - cell.size(), ' ');
            line += (i ? "  " : "") + (i ? pad + cell : cell + pad);
        }
        // Blank cells at the end of a row would otherwise leave their padding behind.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    };
    print(headers_);
    size_t total = 0;
    for (const size_t width : widths)
        total += width;
    // Gaps are two wide: columns of 7, 8 and 5 give a rule of 20 + 2 * 2 = 24 dashes.
    out << std::string(total + 2 * (widths.size() - 1), '-') << "\n";
    for (const auto& row : rows_)
        print(row);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Count(uint64_t value) {
    return std::to_string(value);
}

} // namespace condbench
