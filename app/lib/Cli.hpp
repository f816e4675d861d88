#pragma once

namespace app {

/// The whole `juggle` command line; returns the process exit code.
int Main(int argc, char** argv);

} // namespace app
