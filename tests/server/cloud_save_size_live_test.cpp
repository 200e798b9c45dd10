// A cloud save far past a small form's size, stored through the framework against the
// server stand-in over loopback and loaded back.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "live_server.h"
#include "server/ServerConfig.h"

namespace {

using server_test::LiveServer;
using server_test::Result;

struct BigRecord {
  std::string name;
  std::string payload;
  bool operator==(const BigRecord&) const = default;
  friend void to_json(engine::Json& j, const BigRecord& r) {
    j = engine::Json{{"name", r.name}, {"payload", r.payload}};
  }
  friend void from_json(const engine::Json& j, BigRecord& r) {
    j.at("name").get_to(r.name);
    j.at("payload").get_to(r.payload);
  }
};

class CloudSaveSize : public LiveServer {
 protected:
  void TearDown() override {
    ServerConfig::cur_serverurl.clear();
    Network::instance->server_list.reset();
    LiveServer::TearDown();
  }
};

TEST_F(CloudSaveSize, AOneMebibyteSaveIsStoredAndLoadsBackEqual) {
  Network& net = *Network::instance;
  ServerConfig::cur_serverurl.clear();
  ASSERT_NO_FATAL_FAILURE(SignIn("large", "pw-large"));
  bool first = false;
  net.LoadData<BigRecord>([&](bool, const Network::JObject&, const std::optional<BigRecord>&) {
    first = true;  // takes the save password over
  });
  Settle();
  ASSERT_TRUE(first);

  // Text that gzip cannot shrink much, so the blob stays above 1 MiB.
  std::mt19937 random(7);
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  BigRecord record{"one mebibyte", std::string(1400u << 10, ' ')};
  for (char& c : record.payload) c = kAlphabet[random() % 64];
  Result saved;
  net.SaveData(record, saved.callback());
  Settle();
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.code(), 1);
  const auto saves = server_->journal("savedataurl");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_GE(saves[0].body.size(), std::size_t{1} << 20);
  EXPECT_TRUE(saves[0].signOk);

  std::optional<BigRecord> back;
  net.LoadData<BigRecord>([&](bool ok, const Network::JObject&, const std::optional<BigRecord>& v) {
    EXPECT_TRUE(ok);
    back = v;
  });
  Settle();
  ASSERT_TRUE(back);
  EXPECT_TRUE(*back == record);
}

}  // namespace
