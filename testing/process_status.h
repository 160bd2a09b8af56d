// This process's own memory figures, as the kernel reports them, for tests
// and benchmarks that bound or measure what a piece of work costs.
#pragma once

#include <string_view>

namespace tarnwell::test {

// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM", "VmSize"); -1
// when the field is missing.
long OwnStatusKb(std::string_view field);

}  // namespace tarnwell::test
