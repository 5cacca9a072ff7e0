#pragma once

namespace pondrel {

/// The whole program behind main(): one command-line job and its exit status, or the tray
/// application until it quits.
namespace Program {

int run(int& argc, char** argv);

}  // namespace Program

}  // namespace pondrel
