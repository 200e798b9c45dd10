// The panels' control lookup: a missing child or component is logged with the panel
// and the path, and the caller gets null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/widgets.h"
#include "framework/panels/PanelControls.h"

namespace {

// Builds a small panel tree in a scene and checks what PanelControls finds in it and what it logs.
// UIShop holds BG, which holds CloseButton with a Button and Title without one, so a path can lead
// to an object that lacks the component asked for. A log subscription copies error texts into
// errors_, and the tests compare each lookup's result with those texts.
class PanelControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setLogEcho(false);
    panel_ = scene_.createUIObject("UIShop");
    auto* bg = scene_.createUIObject("BG", panel_);
    button_ = scene_.createUIObject("CloseButton", bg)->addComponent<engine::Button>();
    plain_ = scene_.createUIObject("Title", bg);
    // The callback captures this, so TearDown has to unsubscribe it before the fixture is
    // destroyed.
    sub_ = engine::subscribeLog([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Error) errors_.push_back(m.text);
    });
  }
  void TearDown() override {
    engine::unsubscribeLog(sub_);
    engine::setLogEcho(true);
  }

  engine::Scene scene_;
  engine::SceneObject* panel_ = nullptr;
  engine::SceneObject* plain_ = nullptr;
  engine::Button* button_ = nullptr;
  std::vector<std::string> errors_;
  int sub_ = 0;
};

TEST_F(PanelControlsTest, FindsWhatTheTemplateHoldsAndLogsWhatItLacks) {
  struct Case {
    const char* path;
    bool wantButton;  // Get<Button> rather than Find
    bool found;
    const char* logged;  // part of the one error expected, or null for none
  };
  const Case cases[] = {
      {"BG/CloseButton", false, true, nullptr},   {"BG/CloseButton", true, true, nullptr},
      {"BG/Missing", false, false, "BG/Missing"}, {"BG/Missing", true, false, "BG/Missing"},
      {"BG/Title", true, false, "BG/Title"},  // there, but without the component
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.wantButton ? " (button)" : ""));
    // Emptied for each case, so the count below belongs to one lookup.
    errors_.clear();
    const bool found = c.wantButton ? PanelControls::Get<engine::Button>(panel_, c.path) != nullptr
                                    : PanelControls::Find(panel_, c.path) != nullptr;
    EXPECT_EQ(found, c.found);
    if (c.logged) {
      // Stops the test on a wrong count, because errors_[0] is read next.
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_NE(errors_[0].find("UIShop"), std::string::npos) << errors_[0];
      EXPECT_NE(errors_[0].find(c.logged), std::string::npos) << errors_[0];
    } else {
      EXPECT_TRUE(errors_.empty());
    }
  }
  // The table only tells null from non-null; these two lines check that the very objects built in
  // SetUp come back.
  EXPECT_EQ(PanelControls::Get<engine::Button>(panel_, "BG/CloseButton"), button_);
  EXPECT_EQ(PanelControls::Find(panel_, "BG/Title"), plain_);
}

TEST_F(PanelControlsTest, NoPanelGivesNullWithoutALogLine) {
  // With no panel there is no name to report, so null comes back silently.
  EXPECT_EQ(PanelControls::Find(nullptr, "BG"), nullptr);
  EXPECT_EQ(PanelControls::Get<engine::Button>(nullptr, "BG/CloseButton"), nullptr);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
