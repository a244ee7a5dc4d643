#pragma once

namespace app {

/// Parses the command line, opens the save store and the devices, builds the scene and runs
/// the frame loop; returns the process exit code (2 for bad arguments).
int runApp(int argc, char** argv);

} // namespace app
