#pragma once
// The server framework's single client object. This part holds the framework's seconds
// counter `cursertime` (advanced by KypFW once per counted second) and the start-up
// report's state with its single waiting callback. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/codec/json.h"

class KypFW;

class Network {
 public:
  // The start-up report's state, made only from a reply with code 1.
  struct GameInitState {
    bool options1 = false;  // the server's first option: advertisements off
    bool needUpdate = false;
    std::string storeid;
    std::int32_t updatelevel = 0;
  };
  using GameInitCallback = std::function<void(const GameInitState&)>;

  // The one client of the run; lives until the process ends.
  static Network* const instance;

  // Seconds since start-up (or since the server's clock, once read).
  std::int64_t cursertime = 0;
  bool needUpdate = false;
  std::string storeid;
  std::int32_t updatelevel = 0;
  std::shared_ptr<GameInitState> gameInitState;
  GameInitCallback gameInitCallback;

  // The framework object that runs the clock: made on first use as the scene object
  // "KypFW" of the current scene, then kept.
  static KypFW* GetKypFW();
  static KypFW* FW() { return GetKypFW(); }

  // Calls `callback` at once when the state exists; otherwise puts it into the single
  // slot, replacing any earlier one (an empty callback empties the slot). The slot is
  // called at most once, when a report with code 1 arrives.
  void GetGameInitState(GameInitCallback callback);

  // The start-up report's reply handler: `ok` false is a transport failure (nothing
  // happens); a reply whose code is not 1 makes no state; a reply with code 1 makes the
  // state, reads the update members and the first option ("otpion1"), and calls the
  // waiting callback.
  void OnGameInitReply(bool ok, const engine::Json& reply);

 private:
  friend class KypFW;
  static inline KypFW* kypFW_ = nullptr;
};
