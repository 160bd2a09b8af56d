// A private X server for tests that must see real pixels or drive real popup
// menus: Xvfb on a display number it picks itself, ended by its process id.
#pragma once

#include <sys/types.h>

#include <string>

namespace tarnwell::test {

class PrivateXServer {
 public:
  // Starts Xvfb with one 1024 x 768 screen of 24-bit colour and waits until
  // it has chosen its display (at most 20 s). Running() tells whether it did.
  PrivateXServer();
  // Ends the server by its process id.
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // For DISPLAY, as ":N"; "" when it is not running.
  const std::string& Display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// True when Xvfb is installed (Debian package xvfb).
bool XServerInstalled();

}  // namespace tarnwell::test
