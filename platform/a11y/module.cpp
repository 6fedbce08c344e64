// The module's entry point: the table of its a11y.h calls (everything else in it stays hidden).
#include "a11y/module.h"

// C linkage keeps the name unmangled, which the loader's dlsym needs to find it.
extern "C" __attribute__((visibility("default"))) const a11y::BridgeTable* win16_a11y_bridge() {
    using namespace a11y;
    // The entries are matched to BridgeTable's fields by position, and many share one signature,
    // so two swapped entries would still compile. The lambdas turn the table's pointers into the
    // references that Start and KeyOffered take.
    static const BridgeTable table = {[](const Host* host) { return Start(*host); },
                                      Stop,
                                      BeforeWait,
                                      AfterWait,
                                      Created,
                                      Destroyed,
                                      Shown,
                                      Focused,
                                      Activated,
                                      TextChanged,
                                      SelectionChanged,
                                      StateChanged,
                                      AlertShown,
                                      MenuSelected,
                                      TextDrawn,
                                      PaintBegun,
                                      [](const Key* key) { return KeyOffered(*key); },
                                      ItemsChanged,
                                      CaretMoved,
                                      HostFocusChanged};
    // The table is static because the loader keeps this pointer and calls through it long after
    // this returns.
    return &table;
}
