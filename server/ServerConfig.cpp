#include "server/ServerConfig.h"

#include "server/Config.h"

std::string ServerConfig::ServerUrlFor(const std::string& scode) {
  std::string url = Config::serverUrl();
  if (const std::size_t at = url.find("s1"); at != std::string::npos) url.replace(at, 2, scode);
  return url;
}
