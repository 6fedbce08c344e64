// The bridge's own state, shared by its files.
#pragma once

#include "a11y/a11y.h"

namespace a11y {

const Host& CurrentHost();

}  // namespace a11y
