// The speakers' codes that name the dialogs' voice files and the idle dialogs.
#pragma once

// The code of a speaker name (letter case ignored); empty for a name the table lacks, which
// then has no voice and no idle talk.
const char* SpeakerCode(const char* name);
