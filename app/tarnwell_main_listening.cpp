// The listener's speed and voice: chosen with keys or from the text view's
// context menu, used from the next sentence on, kept in the settings file.
#include <QKeySequence>
#include <QShortcut>
#include <algorithm>

#include "listener_settings.h"
#include "tarnwell_main.h"

namespace tarnwell {
namespace {

constexpr int kRateStepPercent = 10;

}  // namespace

void TfTarnwellMain::InstallListenerKeys() {
  const auto key = [this](QKeyCombination combination, auto action) {
    auto* shortcut = new QShortcut(QKeySequence(combination), this);
    connect(shortcut, &QShortcut::activated, this, action);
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
  choices_ = ReadListenerChoices(IniFile(settingsFile_), offeredVoices_);
  SpVoice1->SetListenerChoices(choices_);
}

void TfTarnwellMain::SaveListenerChoices() {
  WriteSettings([this](IniUpdate& settings) { WriteListenerChoices(settings, choices_); });
}

void TfTarnwellMain::SetRatePercent(int percent) {
  choices_.ratePercent = std::clamp(percent, kMinRatePercent, kMaxRatePercent);
  SpVoice1->SetListenerChoices(choices_);
}

void TfTarnwellMain::SetVoiceId(const std::string& id) {
  const bool offered = std::any_of(offeredVoices_.begin(), offeredVoices_.end(),
                                   [&](const VoiceOption& voice) { return voice.id == id; });
  choices_.voiceId = offered ? id : std::string();
  SpVoice1->SetListenerChoices(choices_);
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
