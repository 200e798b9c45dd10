#pragma once
// The five-star rating prompt ("UIRate"), shown until the player submits a rating.
// Five stars submitted send the five-star event and ask for the store review; any
// rating marks the player as reviewed. The chosen stars stay between visits.
#include <vector>

#include "engine/ui/widgets.h"
#include "framework/panels/BasePanel.h"
#include "framework/panels/StringManager.h"

class UIRate : public BasePanel {
 public:
  static constexpr const char* kPanelName = StringManager::UIRate;
  std::vector<engine::SceneObject*> choseStarList;  // the "ChoseStar" mark of each star
  engine::Button* submitButton = nullptr;           // "BG/SubmitButton"
  engine::Button* closeButton = nullptr;            // "BG/CloseButton"
  std::vector<engine::Button*> buttonList;          // the stars under "BG/Stars"
  int index = 0;                                    // stars chosen, 0 = none

  void onCreate() override;
  void InitPanel() override;
  // Shows the prompt only while the player has not submitted a rating.
  void EnterPanel() override;

  // Star `id` (0 to 4) chosen: the marks of stars 0 to id are shown.
  void StarButtonOnClick(int id);
  void Submit();
};

void registerUIRate();
