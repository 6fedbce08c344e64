// Keys offered to the screen reader before the program has them: ATK's key event listeners (atk-bridge
// installs one that asks the registry, which asks the screen reader) with each key as an X keyboard
// would tell it.
#pragma once

#include <atk/atk.h>

namespace a11y {

// AtkUtil's key listener hooks.
guint AddKeyListener(AtkKeySnoopFunc listener, gpointer data);
void RemoveKeyListener(guint id);
void ForgetKeyListeners();

}  // namespace a11y
