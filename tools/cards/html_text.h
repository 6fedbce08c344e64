// HTML in the fields of flash-card programs' exports, made plain: tags dropped (a line break or a
// block's end becomes a blank), character references and the common named entities decoded to UTF-8,
// runs of blanks made one.
#pragma once

#include <string>

namespace cards {

std::string PlainFromHtml(const std::string& html);

}  // namespace cards
