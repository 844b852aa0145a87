#pragma once
// siegepath-balance: plays M seeded matches of L levels for each configuration variant and prints
// one table line per variant (see the README). Match i of every variant plays with seed
// --seed + i, so the same seeds give the same table.
#include <iosfwd>
#include <string>
#include <vector>

namespace balance {

// `args` without the program name. The table goes to `out`; failures and a summary line to `err`,
// and a progress bar too when `err` is a terminal. Returns the exit code: 0, 1 when a match failed
// (the table of the others is still printed), 2 for a usage error.
int RunBalanceTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool errIsTerminal = false);

// The variant names of a "Configs/VariantConfig" text, in their order; throws std::runtime_error
// when the text does not read or names no variant.
std::vector<std::string> VariantNames(const std::string& variantConfigText);

}  // namespace balance
