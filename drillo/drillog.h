// The program's state: drill settings (saved with each card list), run-time switches, the counters of
// the drill in progress, the main window's colours and the bitmaps the program draws.
#pragma once

#include "wndclass.h"  // with the colour table cardcolors and colornames (indexes 0..15)

class GLOBAL_CLASS : public INSTANCE_CLASS {
public:
    struct {
        int16_t cards = 0;     // cards one drill shows
        BYTE simple = 0;       // 1: simple cards
        BYTE dfrontcolor = 0;  // colour index given to new cards' fronts
        BYTE frontflag = 0;    // front switches: 1 italics, 2 bitmaps, 4 sounds
        BYTE dbackcolor = 0;
        BYTE backflag = 0;
        BYTE vertical = 0;  // 1: the tall card dialog
        BYTE buttons = 0;   // answer buttons: 0, 2, 3 or 4
    } setup;
    BYTE start = 0;     // 1 once the About box of the start has closed
    BYTE sound = 0;     // bit 0: sounds on; bit 1: a wave output device exists
    BYTE rand = 0;      // bit 0: cards at random
    BYTE all = 0;       // 1: a drill shows every card
    int16_t count = 0;  // next card when cards are taken in order
    int16_t guess = 0;
    int16_t correct = 0;
    char filename[96] = {};
    COLORREF first = 0;  // main window colour at the top
    COLORREF last = 0;   // and at the bottom
    HBITMAP habout = 0;
    HBITMAP hface[2] = {};

    // Resets the run-time members, reads the window colours from .\drillo.ini and loads the bitmaps.
    void Setup();
    // Deletes the three bitmaps; harmless when called again.
    void Cleanup();
    // Paints the main window's client area.
    void Paint(HWND hwnd);
    // Paints the current card's side (0 front, 1 back) in a card dialog.
    void PaintCard(HWND hwnd, int side);
    // Reads a bitmap file into a bitmap for hdc; 0 on any failure, with no message.
    HBITMAP OpenBitmap(HDC hdc, LPCSTR string);

    int16_t Getcards() { return setup.cards; }
    void Setcards(int16_t value) { setup.cards = value; }
    BYTE Getsimple() { return setup.simple; }
    void Setsimple(int16_t value) { setup.simple = BYTE(value); }
    BYTE Getdfrontcolor() { return setup.dfrontcolor; }
    void Setdfrontcolor(int16_t value) { setup.dfrontcolor = BYTE(value); }
    BYTE Getfrontflag() { return setup.frontflag; }
    void Setfrontflag(int16_t value) { setup.frontflag = BYTE(value); }
    BYTE Getdbackcolor() { return setup.dbackcolor; }
    void Setdbackcolor(int16_t value) { setup.dbackcolor = BYTE(value); }
    BYTE Getbackflag() { return setup.backflag; }
    void Setbackflag(int16_t value) { setup.backflag = BYTE(value); }
    BYTE Getvertical() { return setup.vertical; }
    void Setvertical(int16_t value) { setup.vertical = BYTE(value); }
    BYTE Getbuttons() { return setup.buttons; }
    void Setbuttons(int16_t value) { setup.buttons = BYTE(value); }
    BYTE Getstart() { return start; }
    void Setstart(int16_t value) { start = BYTE(value); }
    BYTE Getsound() { return sound; }
    void Setsound(int16_t value) { sound = BYTE(value); }
    BYTE Getrandom() { return rand; }
    void Setrandom(int16_t value) { rand = BYTE(value); }
    BYTE Getall() { return all; }
    void Setall(int16_t value) { all = BYTE(value); }
    int16_t Getcount() { return count; }
    void Setcount(int16_t value) { count = value; }
    int16_t Getguess() { return guess; }
    void Setguess(int16_t value) { guess = value; }
    void Incguess() { guess++; }
    int16_t Getcorrect() { return correct; }
    void Setcorrect(int16_t value) { correct = value; }
    void Inccorrect() { correct++; }
    LPSTR Getfilename() { return filename; }
    COLORREF Getfirst() { return first; }
    void Setfirst(COLORREF value) { first = value; }
    COLORREF Getlast() { return last; }
    void Setlast(COLORREF value) { last = value; }
    HBITMAP Gethabout() { return habout; }
    void Sethabout(HBITMAP handle) { habout = handle; }
    HBITMAP Gethface(int i) { return (i == 0 || i == 1) ? hface[i] : 0; }
    void Sethface(int i, HBITMAP handle) {
        if (i == 0 || i == 1) hface[i] = handle;
    }

    int GetfrontITALICS() { return (setup.frontflag & 1) ? 1 : 0; }
    int GetfrontBMP() { return (setup.frontflag & 2) ? 1 : 0; }
    int GetfrontWAV() { return (setup.frontflag & 4) ? 1 : 0; }
    int GetbackITALICS() { return (setup.backflag & 1) ? 1 : 0; }
    int GetbackBMP() { return (setup.backflag & 2) ? 1 : 0; }
    int GetbackWAV() { return (setup.backflag & 4) ? 1 : 0; }
};

// The program's one state object, constructed before WinMain runs.
extern GLOBAL_CLASS global;
