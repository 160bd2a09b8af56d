// The one way the window reports an error that ends a handler: the standard
// error box, after which the program goes on.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <string_view>

namespace tarnwell {

// The box's text for an error message: a full stop is appended when the last
// character sorts after the full stop. Never fails.
QString ErrorBoxText(std::string_view message);

// Shows `message` (see ErrorBoxText) in a modal box owned by `owner` while it
// is shown, with the application's name as caption, the error icon and an OK
// button.
void ShowErrorBox(QWidget* owner, std::string_view message);

// Runs `handler`; an error it raises ends it and is shown in the error box.
template <typename Handler>
void RunHandler(QWidget* owner, Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(owner, error.what());
  }
}

}  // namespace tarnwell
