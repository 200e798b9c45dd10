#pragma once
// The frame clock of the loop: real time in a window, a manual clock headless.
namespace engine::platform {

class FrameClock {
 public:
  // `fps` is the nominal rate (the headless step is 1 / fps); `realTime` follows the
  // steady clock and sleeps to the target frame rate.
  FrameClock(float fps, bool realTime) : fps_(fps), realTime_(realTime) {}

  // The length of the frame about to run. Real time: the first frame is one nominal
  // frame long (so it equals the first headless frame); later frames sleep until
  // 1 / targetFrameRate has passed (the nominal rate when it is 0 or less) and last
  // what really passed, at most 0.1 s.
  float next(int targetFrameRate);

 private:
  float fps_;
  bool realTime_;
  bool started_ = false;
  double last_ = 0;  // steady-clock seconds
};

}  // namespace engine::platform
