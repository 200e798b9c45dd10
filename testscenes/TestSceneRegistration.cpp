#include "testscenes/TestSceneRegistration.h"

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "testscenes/BlocksBoard.h"
#include "testscenes/DemoTorvan.h"
#include "testscenes/NetworkTest.h"
#include "testscenes/demoLogin.h"

void registerTestSceneComponents() {
  auto& reg = engine::ComponentRegistry::instance();
  reg.add<DemoTorvan>("DemoTorvan");
  reg.add<BlocksBoard>("BlocksBoard");
  reg.add<NetworkTest>("NetworkTest")
      .field("ProgressBar", &NetworkTest::ProgressBar)
      .field("SliderValue", &NetworkTest::SliderValue)
      .field("startBtn", &NetworkTest::startBtn)
      .field("pauseBtn", &NetworkTest::pauseBtn)
      .field("loginBtn", &NetworkTest::loginBtn)
      .field("regBtn", &NetworkTest::regBtn)
      .field("serlistBtn", &NetworkTest::serlistBtn)
      .field("btnlogser", &NetworkTest::btnlogser)
      .field("btnNickname", &NetworkTest::btnNickname)
      .field("btnGetTime", &NetworkTest::btnGetTime)
      .field("btnuploadpm", &NetworkTest::btnuploadpm)
      .field("btngetpm", &NetworkTest::btngetpm)
      .field("btnappstore", &NetworkTest::btnappstore)
      .field("btncheckversion", &NetworkTest::btncheckversion)
      .field("btnGetMail", &NetworkTest::btnGetMail)
      .field("btnLibaoCard", &NetworkTest::btnLibaoCard)
      .field("btngetexcel", &NetworkTest::btngetexcel)
      .field("btngethuodong", &NetworkTest::btngethuodong)
      .field("btndownloadab", &NetworkTest::btndownloadab)
      .field("btngetlevel", &NetworkTest::btngetlevel)
      .field("userField", &NetworkTest::userField)
      .field("pwdField", &NetworkTest::pwdField)
      .field("inNickname", &NetworkTest::inNickname)
      .field("inLibaoCard", &NetworkTest::inLibaoCard)
      .field("ImgGrid", &NetworkTest::ImgGrid);
  reg.add<demoLogin>("demoLogin")
      .field("progress", &demoLogin::progress)
      .field("timer", &demoLogin::timer)
      .field("txtTips", &demoLogin::txtTips)
      .field("txtVersion", &demoLogin::txtVersion);
}
