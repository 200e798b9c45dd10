#pragma once
// The one redactor for what the framework logs or reports: the values of credential
// fields are replaced by "***" wherever they appear as a query or form pair
// ("pass=..." at the start, after '?', '&' or white space, up to the next '&', '#',
// quote or white space) or as a JSON member ("pwd": "..." or "token": 123, both
// becoming "***"). The
// credential fields: pass, pwd, secret, gamedata_pwd, lver, token.
#include <string>
#include <string_view>

class LogRedactor {
 public:
  static std::string Redact(std::string_view text);
  static bool IsCredentialKey(std::string_view key);
};
