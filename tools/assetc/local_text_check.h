#pragma once
// The checks of data/LocalText.tsv, exposed for the tests.

#include <string>

#include "tools/assetc/diagnostics.h"
#include "tools/assetc/text_table.h"

namespace assetc {

// The printf conversions of a text in order, by argument type ("ds" for "%d ... %s").
std::string placeholderSequence(const std::string& text);

// 0 when every row has six non-empty columns with matching placeholders and
// no row's key is already matched by an earlier row's key or Korean text
// (that row would hide it); -1 after reporting the faults.
int checkLocalText(const std::string& path, const TextTable& table, Diagnostics& diag);

}  // namespace assetc
