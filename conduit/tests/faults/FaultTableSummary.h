// The fault table's running totals: scenarios checked and things lost. At the end of the program
// a GoogleTest environment prints "fault table: N scenarios, M lost" and fails when M is not 0.
#pragma once

#include <cstddef>

namespace faulttable {

void CountScenario();
void CountLost(size_t things);

} // namespace faulttable
