#pragma once
// The checks of data/LocalText.tsv, exposed for the tests.

#include <string>

#include "tools/assetc/diagnostics.h"
#include "tools/assetc/text_table.h"

namespace assetc {

// The printf conversions of a text in order, by argument type ("ds" for "%d ... %s").
std::string placeholderSequence(const std::string& text);

// 0 when every row has six non-empty columns with matching placeholders and
// no key repeats; -1 after reporting the faults.
int checkLocalText(const std::string& path, const TextTable& table, Diagnostics& diag);

}  // namespace assetc
