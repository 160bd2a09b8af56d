// Loaded into Xvfb by the private X server's test (LD_PRELOAD): holds up the
// unlinking of an existing X socket file by three seconds. An ending server
// lets go of its display first and unlinks its socket file after; on a
// loaded machine the moment between can be long, and a server started in it
// on the same display would lose its socket file. This makes it long always.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern "C" int unlink(const char* path) {
  using Unlink = int (*)(const char*);
  static const auto next = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
  constexpr const char kSocketFolder[] = "/tmp/.X11-unix/";
  if (std::strncmp(path, kSocketFolder, sizeof kSocketFolder - 1) == 0 &&
      ::access(path, F_OK) == 0) {
    // The whole time, though Xvfb's timer signals cut a plain sleep short.
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += 3;
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }
  return next(path);
}
