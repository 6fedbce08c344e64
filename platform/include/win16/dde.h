// DDE: the conversation messages (declared with the other messages in user.h), their status word and
// the blocks they carry. Windows of one process talk by these messages through the queue:
//
//   client                                         server
//   SendMessage(HWND_BROADCAST, WM_DDE_INITIATE,   answers with SendMessage(client, WM_DDE_ACK, server,
//       client, MAKELPARAM(aApp, aTopic))          MAKELPARAM(aApp, aTopic)), each atom added once more
//                                                  (GlobalAddAtom) for the client to delete
//   PostMessage(server, WM_DDE_EXECUTE, client,    carries the commands out, then posts WM_DDE_ACK with
//       MAKELPARAM(0, hCommands))                  MAKELPARAM(wStatus, hCommands); the client frees
//                                                  hCommands whatever the status
//   PostMessage(server, WM_DDE_TERMINATE,          posts WM_DDE_TERMINATE back and sends nothing more
//       client, 0)
//
// hCommands is a GlobalAlloc block made with GMEM_DDESHARE holding the command text, NUL-terminated.
// The low word of an acknowledgement's lParam is a DDEACK: fAck set when the request was carried out,
// fBusy when the server could not take it now, bAppReturnCode the server's own code.
//
// The platform runs a Program Manager stand-in in every program's process: a hidden top-level window
// that answers initiates for service and topic "PROGMAN" and carries out [CreateGroup(...)],
// [ShowGroup(...)] and [AddItem(...)]. The setting progman=0 in the platform's settings file turns it
// off (no server then answers).
#pragma once

#include "types.h"

// The status word of WM_DDE_ACK.
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000
#define DDE_FAPPSTATUS 0x00FF

struct DDEACK {
    WORD bAppReturnCode : 8;
    WORD reserved : 6;
    WORD fBusy : 1;
    WORD fAck : 1;
};
static_assert(sizeof(DDEACK) == 2, "DDEACK is one status word");

// The status word of a DDEACK, and the DDEACK of a status word.
inline WORD DdeAckWord(DDEACK ack) {
    return WORD(ack.bAppReturnCode | (ack.fBusy ? DDE_FBUSY : 0) | (ack.fAck ? DDE_FACK : 0));
}
inline DDEACK DdeAckOf(WORD status) {
    DDEACK ack{};
    ack.bAppReturnCode = status & DDE_FAPPSTATUS;
    ack.fBusy = (status & DDE_FBUSY) ? 1 : 0;
    ack.fAck = (status & DDE_FACK) ? 1 : 0;
    return ack;
}
