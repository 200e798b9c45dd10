/*
 * Joins the fields of an order into one text and posts it, with the app and platform data, to the
 * order address. ToString supplies the ext value that NewPayOrder sends.
 */
#include "server/Network.h"

#include "engine/platform/services.h"
#include "server/Config.h"
#include "server/ErrorCode.h"
#include "server/Network.internal.h"
#include "server/ReplyAnswer.h"

using network_detail::Device;

// ---- orders

std::string Network::Order::ToString() const {
  // The order of the ten parts is fixed, and an empty middle part keeps its place: two separators
  // then meet as "||||".
  const std::string sep = "||";
  return sdk + sep + scode + sep + username + sep + std::to_string(setup) + sep + channel + sep +
         version + sep + order + sep + openid + sep + libaoid + sep + proid;
}

void Network::NewPayOrder(const Order& order, Callback callback) {
  const std::int64_t time = RequestTime();
  Form form;
  form["time"] = std::to_string(time);
  form["ext"] = order.ToString();
  form["pkg"] = Device().appIdentifier;
  form["ver"] = Device().appVersion;
  form["pid"] = engine::platform::platformName(Device().platform);
  const std::string url = Config::addorder() + Form_to_Http(form);
  Post(url, time, 15, "", [callback = std::move(callback)](bool ok, const JObject& obj) {
    TorvanFW::Reply::AnswerByCode(callback, ok, obj, {{-1, ErrorCode::Resubmit}});
  });
}
