// The 16 x 16 pictures of the window's buttons, drawn in code.
#pragma once

#include <QIcon>

namespace tarnwell {

enum class ButtonPicture { Loudspeaker, StopSquare, ClosedBook, OpenBook, LargerLetters };

// The picture with its normal and its disabled (greyed) look. Never fails.
QIcon MakeButtonPicture(ButtonPicture picture);

}  // namespace tarnwell
