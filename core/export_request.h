// How the window asks tarnwell-export for an audio book: the command-line
// words both of them use.
#pragma once

namespace tarnwell {

// The program that writes the audio book, a companion of the reader's
// (FindCompanionProgram).
inline constexpr char kExportToolName[] = "tarnwell-export";

// --voice that asks for the book's own voice, as the reader without a choice.
inline constexpr char kBooksOwnVoice[] = "book";

}  // namespace tarnwell
