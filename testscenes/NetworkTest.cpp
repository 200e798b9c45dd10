#include "testscenes/NetworkTest.h"

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/res/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "framework/factories/ABManager.h"
#include "server/ErrorCode.h"
#include "server/LogRedactor.h"
#include "server/ReplyFields.h"

namespace {

void Log(const std::string& text) { engine::logInfo(LogRedactor::Redact(text)); }

}  // namespace

std::string NetworkTest::Percent(double fraction) {
  if (!std::isfinite(fraction)) fraction = 0;
  return std::to_string(static_cast<long long>(std::floor(fraction * 100))) + "%";
}

std::string NetworkTest::Shown(const Network::JObject& reply) {
  return LogRedactor::Redact(reply ? engine::dumpJson(*reply) : "null");
}

void NetworkTest::onCreate() { Url = engine::Settings::get("sampleFileUrl").value_or(""); }

void NetworkTest::onStart() {
  imgList.clear();
  if (ImgGrid) imgList = ImgGrid->getComponentsInChildren<engine::UIImage>();
  // The grid's own image, when it has one, is not a slot.
  std::erase_if(imgList, [this](engine::UIImage* i) { return i->object() == ImgGrid; });
  SetProgress(0);
  if (SliderValue) SliderValue->text = "0.0%";
  net = Network::instance;
  auto bind = [](engine::Button* b, auto fn) {
    if (b) b->onClick.addListener(fn);
  };
  bind(startBtn, [this] { OnClickStartDownload(); });
  bind(pauseBtn, [this] { OnClickStop(); });
  bind(loginBtn, [this] { OnLogin(); });
  bind(regBtn, [this] { OnRegister(); });
  bind(serlistBtn, [this] { OnServerList(); });
  bind(btnlogser, [this] { OnLoginServer(); });
  bind(btnGetTime, [this] { OnGetTime(); });
  bind(btnNickname, [this] { OnCloudSave(); });
  bind(btnuploadpm, [this] { OnUploadPM(); });
  bind(btngetpm, [this] { OnGetPM(); });
  bind(btncheckversion, [this] { OnCheckVersion(); });
  bind(btnappstore, [this] { OnAppStore(); });
  bind(btnLibaoCard, [this] { OnLibaoCard(); });
  bind(btngetexcel, [this] { OnGetExcel(); });
  bind(btngetlevel, [this] { OnGetLevel(); });
  bind(btngethuodong, [this] { OnGetHuodong(); });
  bind(btndownloadab, [this] { OnDownloadAB(); });
  bind(btnGetMail, [this] { OnGetMail(); });
}

std::string NetworkTest::FieldText(engine::InputField* field) const {
  return field ? field->text() : std::string();
}

void NetworkTest::SetProgress(double fraction) {
  if (ProgressBar) ProgressBar->setValueWithoutNotify(static_cast<float>(fraction));
}

void NetworkTest::OnLogin() {
  const std::string user = FieldText(userField);
  const std::string pwd = FieldText(pwdField);
  net->Login(user, pwd, [this, user, pwd](bool ok, const Network::JObject& reply) {
    if (!ok) {
      if (reply && engine::jsonGetInt(*reply, "errorcode") == ErrorCode::NoNetwork) Log("网络失败");
      return;
    }
    const std::int64_t code = reply ? TorvanFW::Reply::Code(*reply) : 0;
    if (code == 1) {
      Log("登陆成功");
    } else if (code == -1) {
      Log("登陆失败");
      net->Register(user, pwd, [](bool rok, const Network::JObject& r) {
        if (!rok) {
          if (r && engine::jsonGetInt(*r, "errorcode") == ErrorCode::NoNetwork) Log("网络失败");
          return;
        }
        const std::int64_t rc = r ? TorvanFW::Reply::Code(*r) : 0;
        if (rc == 1) Log("注册并登陆成功");
        if (rc == -2) Log("密码不正确");
      });
    } else {
      // Only code 1 is a login; anything else is shown as it came.
      Log("NetworkTest: login refused: " + Shown(reply));
    }
  });
}

void NetworkTest::OnRegister() { net->Register(FieldText(userField), FieldText(pwdField), {}); }

void NetworkTest::OnServerList() {
  net->GetServerList([](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnLoginServer() {
  if (!net->server_list || !net->server_list->is_array() || net->server_list->empty()) {
    Log("请先获取服务器列表");
    return;
  }
  net->Login_Server("", [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnGetTime() {
  net->GetServerTime([](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnCloudSave() {
  net->LoadDataJson([this](bool ok, const Network::JObject& reply,
                           const std::optional<engine::Json>& value) {
    if (!ok || reply) {
      Log(Shown(reply));
      if (!ok || !value) return;
      // A save that is not a test record is a failure, never an empty record.
      const std::optional<TestSave> record = TestSave::FromJson(*value);
      if (!record) {
        Log("NetworkTest: the cloud save is not a test record: " + Shown(reply));
        return;
      }
      Log("NetworkTest: loaded save: " + record->nickname + " " + std::to_string(record->savedAt));
      return;
    }
    Log("当前区服没有档案");
    TestSave record{FieldText(inNickname), net->cursertime, "test record"};
    net->SaveData(record, [this](bool sok, const Network::JObject& sreply) {
      if (!sok) {
        Log(Shown(sreply));
        return;
      }
      // Only code 1 stores the save; a refusal or an unreadable reply ends the chain.
      if (!TorvanFW::Reply::CodeIs(sreply, 1)) {
        Log("NetworkTest: the cloud save failed: " + Shown(sreply));
        return;
      }
      Log("存档成功:" + Shown(sreply));
      net->SetNickname(FieldText(inNickname), [](bool nok, const Network::JObject& nreply) {
        if (nok) Log("创角成功: " + Shown(nreply));
      });
    });
  });
}

void NetworkTest::OnUploadPM() {
  for (int pmtype : {1, 20000}) {
    if (net->week_end == 0) {
      Log("请先获取服务器时间");
      continue;
    }
    net->UploadPM(pmtype, 1, net->week_end,
                  [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
  }
}

void NetworkTest::OnGetPM() {
  struct Read {
    int pmtype;
    std::string country, continent;
    const char* title;
  };
  const Read reads[] = {
      {1, net->userdata.country, "", "查询国家排行榜"},
      {1, "", net->userdata.continent, "查询七大州排行榜"},
      {1, "", "", "查询全球排行榜"},
      {20000, "", "", "查询分组赛排行榜"},
  };
  for (const Read& r : reads) {
    const std::string title = r.title;
    net->GetPM(
        r.pmtype, r.country, r.continent,
        [title](bool, const Network::JObject& reply) {
          Log(title);
          Log(Shown(reply));
        },
        false, 100, 0);
  }
}

void NetworkTest::OnCheckVersion() { net->CheckUpdate("updatetest", {}); }

void NetworkTest::OnAppStore() { net->JumpToAppStore(); }

void NetworkTest::OnLibaoCard() {
  net->LibaoCard(FieldText(inLibaoCard),
                 [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnGetExcel() {
  Log(engine::platform::dataFolder());
  net->GetExcel("quillmoorv101", [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnGetLevel() {
  Log(engine::platform::dataFolder());
  net->GetLevelData("leveldata", 300,
                    [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnGetHuodong() {
  net->GetHuodong(0, [](bool, const Network::JObject& reply) { Log(Shown(reply)); });
}

void NetworkTest::OnGetMail() {
  net->GetMail(0, [](bool ok, const Network::JObject& reply) {
    if (ok) Log("获取邮件内容");
    Log(Shown(reply));
  });
  net->GetNotice(0, [](bool ok, const Network::JObject& reply) {
    if (ok) Log("获取公告内容");
    Log(Shown(reply));
  });
}

void NetworkTest::OnDownloadAB() {
  net->CheckUpdate(
      "updatetest", [this](bool ok, const std::optional<std::vector<Network::UpdateList>>& list) {
        if (!ok || !list) return;
        net->DownloadUpdate(*list, [this](const Network::DownloadData& d) {
          if (d.Total == 0) {
            // The walk has ended: the grid shows the last bundle's pictures.
            if (ABManager::LoadAssetBundle(d.ABName)) {
              auto bundle = ABManager::DicAssetBundle().at(d.ABName);
              for (const std::string& name : bundle->names()) {
                if (auto sprite = ABManager::LoadResource<engine::Sprite>(name, d.ABName)) {
                  ShowImage(sprite);
                } else if (auto atlas =
                               ABManager::LoadResource<engine::SpriteAtlas>(name, d.ABName)) {
                  // The project's bundles keep their pictures in atlases.
                  for (const std::string& s : atlas->spriteNames()) ShowImage(atlas->getSprite(s));
                }
              }
            }
            Log("全部下载完毕");
          } else if (d.Downloaded >= d.Total) {
            Log(d.ABName + " 下载完毕");
          } else {
            const double fraction =
                static_cast<double>(d.Downloaded) / static_cast<double>(d.Total);
            SetProgress(fraction);
            if (SliderValue) SliderValue->text = Percent(fraction);
            Log("下载中: " + d.ABName + "  " + std::to_string(d.Downloaded) + "/" +
                std::to_string(d.Total));
          }
        });
      });
}

void NetworkTest::ShowImage(const engine::SpritePtr& sprite) {
  if (imgIndex < static_cast<int>(imgList.size())) {
    imgList[static_cast<std::size_t>(imgIndex)]->sprite = sprite;
    ++imgIndex;
  }
}

void NetworkTest::CallBack() { Log("下载完成"); }

void NetworkTest::OnClickStartDownload() {
  const std::size_t slash = Url.rfind('/');
  const std::string name = slash == std::string::npos ? Url : Url.substr(slash + 1);
  const std::optional<std::string> path = Network::DataPath(name);
  if (Url.empty() || !path) {
    engine::logWarning("NetworkTest: the setting sampleFileUrl gives no usable file address");
    return;
  }
  net->DownloadFile(Url, *path, [this](std::int64_t now, std::int64_t total) {
    Log("已接收数据: " + std::to_string(now));
    const double fraction = total > 0 ? static_cast<double>(now) / static_cast<double>(total) : 0;
    SetProgress(fraction);
    if (SliderValue) SliderValue->text = Percent(fraction);
  });
}

void NetworkTest::OnClickStop() {
  engine::Text* label = nullptr;
  if (pauseBtn) {
    if (engine::SceneObject* t = pauseBtn->object()->find("Text"))
      label = t->getComponent<engine::Text>();
  }
  if (net->Pause) {
    if (label) label->text = "暂停下载";
    Log("继续下载");
    net->Pause = false;
    OnClickStartDownload();
  } else {
    if (label) label->text = "继续下载";
    Log("暂停下载");
    net->Pause = true;
  }
}
