// The work of one worker process: one chapter spoken through eSpeak NG into an
// Ogg Opus stream, sent to the export through a pipe. eSpeak NG allows one
// engine per process; a fresh process per chapter also makes every chapter
// sound the same whichever worker speaks it.
#pragma once

#include "speech/ogg_opus_sink.h"
#include "tools/export/audio_book_plan.h"
#include "tools/export/speech_choice.h"

namespace tarnwell {

struct ChapterJob {
  const PlannedChapter* chapter = nullptr;
  StreamComments comments;  // the chapter stream's tags
  OpusEncoding encoding;
  SpeechChoice speech;
};

// Speaks the chapter and sends its messages to `pipe`: kSpoken after every
// utterance, kAudio as the stream is written, kFinished at its end, or
// kFailed with the error's message. Returns the process's exit code: 0, or 1
// after a failure.
int RunChapterWorker(const ChapterJob& job, int pipe);

}  // namespace tarnwell
