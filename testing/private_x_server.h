// A private X server for tests that must see real pixels or drive real popup
// menus: Xvfb on a display number of its own, ended by its process id. The
// Python tests' private desktops start theirs through the same code (the
// tarnwell-private-x-server program), so every test's server is made alike.
#pragma once

#include <sys/types.h>

#include <string>

namespace tarnwell::test {

class PrivateXServer {
 public:
  // Starts Xvfb with one 1024 x 768 screen of 24-bit colour and waits until
  // a client can connect to it (at most 20 s). Running() tells whether it did.
  PrivateXServer();
  // Ends the server by its process id and waits until it has gone; only then
  // may another private server take its display number.
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // For DISPLAY, as ":N"; "" when it is not running.
  const std::string& Display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int numberLock_ = -1;  // held while the server lives, so no other takes its number
  std::string display_;
};

// True when a client completes the X connection setup on `display` (":N")
// through the named socket: through its file in /tmp/.X11-unix, or through
// the abstract socket of the same name, which clients try first.
enum class XSocket { kFile, kAbstract };
bool DisplayServes(const std::string& display, XSocket socket);

// True when Xvfb is installed (Debian package xvfb).
bool XServerInstalled();

}  // namespace tarnwell::test
