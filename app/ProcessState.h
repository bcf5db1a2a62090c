#pragma once

namespace stillframe {

// The game's process-wide values (the selected level and picture, the pause and hint flags, the
// ad network's state) set back as a fresh process has them: for runs that play more than one
// game in one process, as tests, benchmarks and fuzzers do.
void ResetProcessState();

}  // namespace stillframe
