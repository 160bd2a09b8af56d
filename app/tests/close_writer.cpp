// Opens and closes the reader's window over and over, on the book in the
// folder given as its argument, alternating the places of close_states.h, until
// it is killed. Prints "ready" once the application is up.
#include <QApplication>
#include <QDir>
#include <iostream>

#include "app/tests/close_states.h"
#include "app/tests/window_fixture.h"

int main(int argc, char* argv[]) {
  using namespace tarnwell;
  using namespace tarnwell::test;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
  const std::filesystem::path settings = std::filesystem::path(argv[1]) / "tarnwell.INI";
  auto log = std::make_shared<SpeechLog>();
  std::cout << "ready" << std::endl;
  for (std::size_t round = 0;; ++round) {
    const ClosePlace& place = kClosePlaces[round % kClosePlaces.size()];
    {
      TfTarnwellMain window(RecordingConnector(log), settings);
      window.move(place.left, place.top);
      window.riched->SetSelection(place.cursor, 0);
      window.FVoiceIndex = place.voiceIndex;
      window.FChapter = place.chapter;
    }  // the close writes its keys here
    QApplication::processEvents();
  }
}
