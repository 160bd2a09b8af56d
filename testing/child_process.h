// Test code run in a child process, as the test's own user or as an ordinary
// one: root reads and writes through every permission bit, so a test about
// permissions drops root first.
#pragma once

#include <functional>

namespace tarnwell::test {

// The exit code of a child that could not become an ordinary user.
inline constexpr int kCannotDropRoot = 99;

// Runs `body` in a forked child and returns the child's exit code (body's
// result), or 128 + the signal that ended it.
int RunInChild(const std::function<int()>& body);

// As RunInChild, but the child first becomes an ordinary user (see
// BecomeOrdinaryUser).
int RunAsOrdinaryUser(const std::function<int()>& body);

// In a forked child: as root, becomes the user "nobody"; ends the child with
// kCannotDropRoot when it cannot. Does nothing for an ordinary user.
void BecomeOrdinaryUser();

}  // namespace tarnwell::test
