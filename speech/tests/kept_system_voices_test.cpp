/*
 * Tests that KeptSystemVoices keeps the voice list while the same speech server keeps running,
 * asks again after a restart or after Forget, and keeps no failed listing. The fixture's speech_
 * server can be suspended, resumed, killed and started again. A suspended server answers nothing,
 * so a list that comes back during suspension must be the kept one.
 */
#include "speech/kept_system_voices.h"

#include <gtest/gtest.h>

#include "testing/speech/speech_server_fixture.h"

namespace tarnwell {
namespace {

class KeptSystemVoicesTest : public test::SpeechServerFixture {};

std::size_t VoiceCount(const SystemVoiceList& list) {
  std::size_t count = 0;
  for (const SystemVoiceModule& module : list.modules) count += module.voices.size();
  return count;
}

// A stopped server answers nothing: a list it gives then is the kept one.
TEST_F(KeptSystemVoicesTest, ListsOnceWhileTheServerRuns) {
  KeptSystemVoices kept;
  // Nothing is kept before the first Voices call.
  EXPECT_FALSE(kept.KeptIfCurrent().has_value());
  const SystemVoiceList first = kept.Voices();
  ASSERT_EQ(first.unavailableReason, "");
  ASSERT_GT(VoiceCount(first), 2u);

  speech_->Suspend();
  const SystemVoiceList second = kept.Voices();
  // Read while the server is still suspended, so it too can only be the kept list.
  const auto atOnce = kept.KeptIfCurrent();
  speech_->Resume();
  EXPECT_EQ(second.unavailableReason, "");
  EXPECT_EQ(VoiceCount(second), VoiceCount(first));
  ASSERT_TRUE(atOnce.has_value());
  EXPECT_EQ(VoiceCount(*atOnce), VoiceCount(first));
}

TEST_F(KeptSystemVoicesTest, ARestartedServerIsAskedAgain) {
  KeptSystemVoices kept;
  ASSERT_EQ(kept.Voices().unavailableReason, "");
  speech_->Kill();
  ASSERT_TRUE(speech_->Start());
  // After a restart, the list kept from the earlier server no longer counts as current.
  EXPECT_FALSE(kept.KeptIfCurrent().has_value());
  // Asked again: stopped now, it cannot answer.
  speech_->Suspend();
  const SystemVoiceList again = kept.Voices();
  speech_->Resume();
  EXPECT_NE(again.unavailableReason, "");
  // After resuming, a fresh successful listing shows that the failure at the previous call was not
  // kept.
  EXPECT_EQ(kept.Voices().unavailableReason, "") << "a failed listing was kept";
}

TEST_F(KeptSystemVoicesTest, ForgetAsksAgainAndAGoneServerKeepsNothing) {
  KeptSystemVoices kept;
  ASSERT_EQ(kept.Voices().unavailableReason, "");
  kept.Forget();
  EXPECT_FALSE(kept.KeptIfCurrent().has_value());
  ASSERT_EQ(kept.Voices().unavailableReason, "");
  speech_->Kill();
  const SystemVoiceList gone = kept.Voices();
  EXPECT_NE(gone.unavailableReason, "");
  // A killed server gives a reason and no modules at all.
  EXPECT_TRUE(gone.modules.empty());
}

}  // namespace
}  // namespace tarnwell
