#pragma once
// The command line's --export and --import: the whole progress of the data folder written to a
// progress file, or replaced by one, without starting the game.

#include "app/cli/CommandLine.h"

namespace hexfall {

/// Runs the export or import `options` asks for; prints what happened (errors on standard
/// error) and returns the process's exit code: 0 done, 1 refused or failed.
int RunProgressCommand(const Options& options);

}  // namespace hexfall
