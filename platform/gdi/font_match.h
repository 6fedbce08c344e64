// Finding an installed face for a LOGFONT through fontconfig.
#pragma once

#include <string>

#include "win16/gdi.h"

namespace gdi {

// The kinds of face the old programs' face names stand for.
enum class FaceClass { Sans, Serif, Mono };

struct FaceChoice {
    std::string file;    // host path of the face file
    int index = 0;       // face index inside the file
    std::string family;  // the family name fontconfig gives
    FaceClass face_class = FaceClass::Sans;
    bool bold = false;    // the face itself is bold (no emboldening needed)
    bool italic = false;  // the face itself is italic or oblique (no slant needed)
};

// Which kind of face a request stands for: the old face names first, then the pitch and family bits.
FaceClass ClassifyRequest(const LOGFONT& lf);

// Whether a request asks for a bold face.
bool WantsBold(const LOGFONT& lf);

// Takes fontconfig's answers for the old face names kept by an earlier start while they are still
// true (font_answers_store.h), else starts working them out in a child process (font_answers.h), called once by the
// program start while the process is still single-threaded, before the display opens. Without the child (a process with
// threads already, [debug] font_child=0, a program started otherwise) the first match loads the configuration in the
// process. Only the first call in a process, before any match, does anything.
void StartFontSetup();

// The installed face closest to the request. A name that is neither one of the old names nor an
// installed family falls back to the class's face, and that to whatever fontconfig matches. False
// only when fontconfig knows no scalable face at all.
bool MatchFace(const LOGFONT& lf, FaceChoice* choice);

}  // namespace gdi
