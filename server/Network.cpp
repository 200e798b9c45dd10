#include "server/Network.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "server/KypFW.h"

// Made once and never freed: the client lives for the whole run.
Network* const Network::instance = new Network();

KypFW* Network::GetKypFW() {
  if (kypFW_) return kypFW_;
  engine::Scene* scene = engine::Scene::current();
  if (!scene) {
    engine::logError("Network.GetKypFW: 没有场景, 无法创建 KypFW");
    return nullptr;
  }
  engine::SceneObject* host = scene->createObject("KypFW");
  kypFW_ = host->addComponent<KypFW>();
  return kypFW_;
}

void Network::GetGameInitState(GameInitCallback callback) {
  if (gameInitState) {
    if (callback) callback(*gameInitState);
    return;
  }
  gameInitCallback = std::move(callback);
}

void Network::OnGameInitReply(bool ok, const engine::Json& reply) {
  if (!ok) return;
  if (engine::jsonGetInt(reply, "code", 0) != 1) return;
  auto state = std::make_shared<GameInitState>();
  gameInitState = state;
  if (engine::jsonGetInt(reply, "update", 0) == 1) {
    needUpdate = true;
    storeid = engine::jsonGetString(reply, "storeid");
    updatelevel = engine::jsonGetInt(reply, "level", 0);
    state->needUpdate = true;
    state->storeid = storeid;
    state->updatelevel = updatelevel;
  }
  if (engine::jsonGetInt(reply, "otpion1", 0) == 1) state->options1 = true;
  // The slot is called once; the state answers every later request at once.
  GameInitCallback waiting = std::move(gameInitCallback);
  gameInitCallback = nullptr;
  if (waiting) waiting(*state);
}
