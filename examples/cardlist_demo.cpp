// A card list built, edited and printed, with the window colours read from .\drillo.ini: a plain
// program over win16.h and the class library, linked with Drillo's modules.
//
//   cardlist_demo            uses drillo.ini in the current directory, if there is one
#include <cstdio>

#include "drilloc.h"
#include "drillog.h"
#include "win16.h"
#include "wndclass.h"

namespace {

const char* ColourName(COLORREF colour) {
    for (int i = 0; i < 16; i++) {
        if (cardcolors[i] == colour) return colornames[i];
    }
    return "?";
}

// Fills the current card.
void Write(const char* front, const char* back, int colour) {
    lstrcpyn(card.Getfronttext(), front, 21);
    lstrcpyn(card.Getbacktext(), back, 21);
    card.Setfrontcolor(int16_t(colour));
    card.Setbackcolor(int16_t(colour + 3));
}

void Print(const char* title) {
    std::printf("%s: %u cards, cursor at %u, lock depth %u\n", title, card.Getlen(), card.Getpnt(), card.Getlck());
    card.LockUp();
    for (int16_t i = 0; i < int16_t(card.Getlen()); i++) {
        std::printf("  %2d  %-20s %-20s %s/%s\n", i, card.Getfronttext(i), card.Getbacktext(i),
                    colornames[card.Getfrontcolor(i) & 15], colornames[card.Getbackcolor(i) & 15]);
    }
    card.LockDown();
}

}  // namespace

int main() {
    // Three cards added with the list unlocked: each Add makes the new card current, LockUp
    // addresses it.
    const char* words[][2] = {{"uno", "one"}, {"dos", "two"}, {"tres", "three"}};
    for (int i = 0; i < 3; i++) {
        if (!card.Add()) {
            std::printf("no memory for card %d\n", i);
            return 1;
        }
        card.LockUp();
        Write(words[i][0], words[i][1], i + 1);
        card.LockDown();
    }
    Print("added");

    // With the list locked, the new card is addressable at once, and the lock depth stays.
    card.LockUp();
    card.Insert(1);
    Write("cuatro", "four", 9);
    card.Delete(0);
    std::printf("lock depth after both edits: %u, the list still locked\n", card.Getlck());
    card.LockDown();
    Print("inserted at 1 and deleted 0 while locked");

    card.Delete(int16_t(card.Getlen() - 1));
    Print("deleted the last card unlocked (the cursor is past the end)");

    global.Setup();
    std::printf("drillo.ini colours: top %s, bottom %s\n", ColourName(global.Getfirst()), ColourName(global.Getlast()));
    global.Cleanup();
    card.Free();
    return 0;
}
