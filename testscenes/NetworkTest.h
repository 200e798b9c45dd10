#pragma once
// Developer panel that fires one server-framework operation per button and writes the
// replies to the log (credential fields masked as the framework's redactor masks them):
// login and registration, the server list and game-server login, the server time, the
// cloud-save chain (a test record, never the client object; a refused or unreadable save
// and a loaded save that is not a test record end it with the redacted reply), ranking
// upload and reads,
// the update check, the store page, a gift code, the tables, level data, activities,
// mail and notices, the bundle download that fills the image grid, and a ranged
// download of the sample file (setting `sampleFileUrl`) with pause and resume.
// Everything runs on the main thread.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "server/Network.h"

namespace engine {
class Button;
class Slider;
class Text;
class InputField;
class UIImage;
}  // namespace engine

class NetworkTest : public engine::Component {
 public:
  // ---- fields, in declaration order
  bool _isStop = false;
  engine::Slider* ProgressBar = nullptr;
  engine::Text* SliderValue = nullptr;
  engine::Button* startBtn = nullptr;
  engine::Button* pauseBtn = nullptr;
  std::string Url;
  engine::Button* loginBtn = nullptr;
  engine::Button* regBtn = nullptr;
  engine::Button* serlistBtn = nullptr;
  engine::Button* btnlogser = nullptr;
  engine::Button* btnNickname = nullptr;
  engine::Button* btnGetTime = nullptr;
  engine::Button* btnuploadpm = nullptr;
  engine::Button* btngetpm = nullptr;
  engine::Button* btnappstore = nullptr;
  engine::Button* btncheckversion = nullptr;
  engine::Button* btnGetMail = nullptr;
  engine::Button* btnLibaoCard = nullptr;
  engine::Button* btngetexcel = nullptr;
  engine::Button* btngethuodong = nullptr;
  engine::Button* btndownloadab = nullptr;
  engine::Button* btngetlevel = nullptr;
  engine::InputField* userField = nullptr;
  engine::InputField* pwdField = nullptr;
  engine::InputField* inNickname = nullptr;
  engine::InputField* inLibaoCard = nullptr;
  engine::SceneObject* ImgGrid = nullptr;
  std::vector<engine::UIImage*> imgList;
  int imgIndex = 0;
  Network* net = nullptr;

  void onCreate() override;
  void onStart() override;

  void OnClickStartDownload();
  void OnClickStop();
  void ShowImage(const engine::SpritePtr& sprite);
  void CallBack();

  // The record the cloud-save chain saves and loads: an object with the text
  // `nickname`, the whole number `savedAt` and the text `note`, each required.
  struct TestSave {
    std::string nickname;
    std::int64_t savedAt = 0;
    std::string note;
    // None for anything of another shape.
    static std::optional<TestSave> FromJson(const engine::Json& j) {
      const engine::Json* nickname = engine::jsonMember(j, "nickname");
      const engine::Json* savedAt = engine::jsonMember(j, "savedAt");
      const engine::Json* note = engine::jsonMember(j, "note");
      if (!nickname || !nickname->is_string() || !savedAt || !savedAt->is_number_integer() ||
          !note || !note->is_string())
        return std::nullopt;
      TestSave s;
      s.nickname = nickname->get<std::string>();
      s.savedAt = engine::jsonGetInt64(j, "savedAt");
      s.note = note->get<std::string>();
      return s;
    }
    friend void to_json(engine::Json& j, const TestSave& s) {
      j = engine::Json{{"nickname", s.nickname}, {"savedAt", s.savedAt}, {"note", s.note}};
    }
    // Throws for another shape (Network::LoadData then reports a failure).
    friend void from_json(const engine::Json& j, TestSave& s) {
      std::optional<TestSave> read = FromJson(j);
      if (!read) throw std::invalid_argument("not a test record");
      s = std::move(*read);
    }
  };

  // The progress label for a fraction ("25%").
  static std::string Percent(double fraction);
  // A reply as the log shows it: its JSON text with the credential fields masked.
  static std::string Shown(const Network::JObject& reply);

 private:
  void OnLogin();
  void OnRegister();
  void OnServerList();
  void OnLoginServer();
  void OnGetTime();
  void OnCloudSave();
  void OnUploadPM();
  void OnGetPM();
  void OnCheckVersion();
  void OnAppStore();
  void OnLibaoCard();
  void OnGetExcel();
  void OnGetLevel();
  void OnGetHuodong();
  void OnDownloadAB();
  void OnGetMail();
  void SetProgress(double fraction);
  std::string FieldText(engine::InputField* field) const;
};
