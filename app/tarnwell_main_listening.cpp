// The listener's speed and voice: chosen with keys or from the text view's
// context menu, used from the next sentence on, kept in the settings file.
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>

#include "app/error_box.h"
#include "app/listener_menu.h"
#include "app/tarnwell_main.h"
#include "core/listener_settings.h"
#include "speech/system_voices.h"

namespace tarnwell {
namespace {

constexpr int kRateStepPercent = 10;

}  // namespace

void TfTarnwellMain::InstallListenerKeys() {
  const auto key = [this](QKeyCombination combination, auto action) {
    auto* shortcut = new QShortcut(QKeySequence(combination), this);
    // A voice change can fail; its error goes to the box, as a click's does.
    connect(shortcut, &QShortcut::activated, this, [this, action] { RunHandler(this, action); });
  };
  key(Qt::CTRL | Qt::Key_Up, [this] { SetRatePercent(Choices().ratePercent + kRateStepPercent); });
  key(Qt::CTRL | Qt::Key_Down,
      [this] { SetRatePercent(Choices().ratePercent - kRateStepPercent); });
  key(Qt::CTRL | Qt::Key_0, [this] { SetRatePercent(kNormalRatePercent); });
  key(Qt::CTRL | Qt::Key_Right, [this] { StepVoice(+1); });
  key(Qt::CTRL | Qt::Key_Left, [this] { StepVoice(-1); });
}

void TfTarnwellMain::RestoreListenerChoices() {
  offeredVoices_ = SpVoice1->ListenerVoices();
  const IniFile settings(settingsFile_);
  choices_ = ReadListenerChoices(settings, offeredVoices_);
  SpVoice1->SetListenerChoices(choices_);
  const std::string savedVoice = ReadSavedSystemVoice(settings);
  if (savedVoice.empty()) return;
  try {
    SetVoiceId(savedVoice);
  } catch (const SpeechError& error) {
    // The built-in voice speaks; the saved choice is kept for the next start.
    systemVoiceNote_ = error.what();
    keptSystemVoice_ = savedVoice;
  }
}

void TfTarnwellMain::SaveListenerChoices() {
  ListenerChoices saved = choices_;
  if (!keptSystemVoice_.empty()) saved.voiceId = keptSystemVoice_;
  WriteSettings([&saved](IniUpdate& settings) { WriteListenerChoices(settings, saved); });
}

void TfTarnwellMain::SetRatePercent(int percent) {
  choices_.ratePercent = std::clamp(percent, kMinRatePercent, kMaxRatePercent);
  SpVoice1->SetListenerChoices(choices_);
  UpdateStatus();
  Flash(QStringLiteral("Speed %1").arg(RateText(choices_.ratePercent)));
}

void TfTarnwellMain::SetVoiceId(const std::string& id) {
  const bool toSystemVoice = ParseSystemVoiceId(id).has_value();
  const bool offered = std::any_of(offeredVoices_.begin(), offeredVoices_.end(),
                                   [&](const VoiceOption& voice) { return voice.id == id; });
  ListenerChoices next = choices_;
  next.voiceId = toSystemVoice || offered ? id : std::string();
  // A system voice is an engine of its own; the built-in voices share one.
  if (toSystemVoice) {
    const double rate = next.ratePercent / 100.0;
    SpVoice1->UseEngine([&id, rate] { return ConnectSystemVoice(id, rate); });
  } else if (systemVoiceSpeaks_) {
    SpVoice1->UseEngine(connectEngine_);
  }
  systemVoiceSpeaks_ = toSystemVoice;
  keptSystemVoice_.clear();
  choices_ = next;
  SpVoice1->SetListenerChoices(choices_);
  // What was learnt of the last voice's pace does not hold for this one.
  pace_.Reset();
  UpdateStatus();
  Flash(QStringLiteral("Voice: %1").arg(CurrentVoiceName(*this)));
}

void TfTarnwellMain::StepVoice(int step) {
  // The book's own voice (no choice) comes before the offered ones.
  const auto count = static_cast<int>(offeredVoices_.size()) + 1;
  const auto current = std::find_if(offeredVoices_.begin(), offeredVoices_.end(),
                                    [&](const VoiceOption& v) { return v.id == choices_.voiceId; });
  const int index =
      current == offeredVoices_.end() ? 0 : static_cast<int>(current - offeredVoices_.begin()) + 1;
  const int next = ((index + step) % count + count) % count;
  SetVoiceId(next == 0 ? std::string() : offeredVoices_[static_cast<std::size_t>(next - 1)].id);
}

}  // namespace tarnwell
