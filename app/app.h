// The command line: `marblefall` opens the game; tools are subcommands.
#pragma once

namespace mf {

int RunApp(int argc, char** argv);

}  // namespace mf
