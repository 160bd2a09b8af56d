/*
 * Speaks one chapter in a worker process. The speech engine renders each utterance into an Ogg
 * Opus sink whose bytes go out as kAudio messages. Progress, the end of the chapter, or the error
 * travel through Send on the same pipe.
 */
#include "tools/export/chapter_worker.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "speech/reading_pauses.h"
#include "speech/speech_engine.h"
#include "speech/timeline_sink.h"
#include "tools/export/export_error.h"
#include "tools/export/worker_messages.h"

namespace tarnwell {
namespace {

void Send(int pipe, WorkerMessageKind kind, std::string_view payload) {
  const std::string message = EncodeWorkerMessage(kind, payload);
  std::string_view rest = message;
  // Loops because write may accept only part of the message; EINTR retries, and an error or a
  // zero-byte write throws.
  while (!rest.empty()) {
    const ssize_t written = ::write(pipe, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      throw ExportError(std::string("cannot reach the export: ") + std::strerror(errno));
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

int RunChapterWorker(const ChapterJob& job, int pipe) {
  try {
    auto sink = std::make_unique<OggOpusSink>(
        job.encoding, job.comments,
        [pipe](std::string_view bytes) { Send(pipe, WorkerMessageKind::kAudio, bytes); });
    // Taken before the move, since the engine owns the sink afterwards while its silence and
    // Finish are still needed here.
    OggOpusSink& stream = *sink;
    const std::unique_ptr<SpeechEngine> engine = MakeChoiceEngine(job.speech, std::move(sink));
    std::uint64_t spoken = 0;
    for (const TimedUtterance& utterance : job.chapter->utterances) {
      engine->SetPauseBeforeNext(utterance.pauseBeforeMs);
      engine->SetPronunciationsForNext(utterance.words);
      engine->Speak(utterance.markup, kSpeakIsXml);
      // The number of utterances spoken so far, encoded in 4 bytes.
      Send(pipe, WorkerMessageKind::kSpoken, EncodeCount(++spoken, 4));
    }
    // The chapter's closing pause, scaled by the speaking rate, is written as silence before the
    // stream ends.
    WriteSilence(stream, stream.SampleRate(),
                 PauseAtRate(job.chapter->pauseAfterMs, job.speech.ratePercent));
    // Finish's result, encoded in 8 bytes, is the kFinished payload.
    Send(pipe, WorkerMessageKind::kFinished, EncodeCount(stream.Finish(), 8));
    return 0;
  } catch (const std::exception& error) {
    try {
      Send(pipe, WorkerMessageKind::kFailed, error.what());
    } catch (const std::exception&) {
      // The export is gone; the exit code is all that is left to say.
    }
    return 1;
  }
}

}  // namespace tarnwell
