#pragma once
// SIGTERM and SIGINT ask a run to end the way closing its window does: the frame loop
// takes the request at its next frame, disables the scene's roots (so the game writes
// what it must) and stops. Each handler runs once: a second signal ends the process at
// once, as the default action would, so a stuck shutdown can still be ended.
namespace engine::platform {

// Installs the handlers; a request already made is kept. Installing them before SDL
// starts keeps SDL from installing its own.
void installStopSignals();
// Whether a stop signal arrived since the last call, clearing it.
bool takeStopRequest();

}  // namespace engine::platform
