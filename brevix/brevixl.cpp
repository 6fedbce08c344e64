// The log file.
#include "brevixl.h"

namespace {
HFILE logfile = HFILE_ERROR;
}

BOOL OpenLog(LPCSTR path) {
    // A log still open is closed first, or its handle would be lost.
    CloseLog();
    OFSTRUCT of = {};
    logfile = OpenFile(path, &of, OF_CREATE | OF_WRITE);
    return logfile != HFILE_ERROR;
}

void Log(const std::string& line) {
    if (logfile == HFILE_ERROR) return;
    const std::string text = line + "\r\n";
    _lwrite(logfile, text.data(), UINT(text.size()));
}

void CloseLog() {
    if (logfile != HFILE_ERROR) _lclose(logfile);
    // With the handle reset, Log writes nothing and a second CloseLog closes nothing.
    logfile = HFILE_ERROR;
}
