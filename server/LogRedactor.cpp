#include "server/LogRedactor.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 6> kKeys = {"pass",         "pwd",  "secret",
                                                   "gamedata_pwd", "lver", "token"};
constexpr std::string_view kMask = "***";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool PairStart(std::string_view text, std::size_t at) {
  if (at == 0) return true;
  const char c = text[at - 1];
  return c == '?' || c == '&' || IsSpace(c);
}

// The credential key of a pair starting at `at` ("key="), or empty.
std::string_view PairKey(std::string_view text, std::size_t at) {
  if (!PairStart(text, at)) return {};
  for (std::string_view key : kKeys) {
    if (text.substr(at, key.size()) == key && at + key.size() < text.size() &&
        text[at + key.size()] == '=')
      return key;
  }
  return {};
}

// After a quoted JSON key at `at` ('"'), the end of `"key" :` when the key is a
// credential, else npos.
std::size_t JsonKeyEnd(std::string_view text, std::size_t at) {
  for (std::string_view key : kKeys) {
    const std::size_t close = at + 1 + key.size();
    if (close < text.size() && text.substr(at + 1, key.size()) == key && text[close] == '"') {
      std::size_t i = close + 1;
      while (i < text.size() && IsSpace(text[i])) ++i;
      if (i < text.size() && text[i] == ':') return i + 1;
      return std::string_view::npos;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool LogRedactor::IsCredentialKey(std::string_view key) {
  for (std::string_view k : kKeys)
    if (k == key) return true;
  return false;
}

std::string LogRedactor::Redact(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::string_view key = PairKey(text, i); !key.empty()) {
      out.append(key).push_back('=');
      i += key.size() + 1;
      std::size_t end = i;
      while (end < text.size() && text[end] != '&' && text[end] != '#' && text[end] != '"' &&
             text[end] != '\'' && !IsSpace(text[end]))
        ++end;
      if (end > i) out.append(kMask);
      i = end;
      continue;
    }
    if (text[i] == '"') {
      if (std::size_t colon = JsonKeyEnd(text, i); colon != std::string_view::npos) {
        out.append(text.substr(i, colon - i));
        std::size_t v = colon;
        while (v < text.size() && IsSpace(text[v])) ++v;
        out.append(text.substr(colon, v - colon));
        if (v < text.size() && text[v] == '"') {
          // A string value, escapes included.
          std::size_t end = v + 1;
          while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
          out.push_back('"');
          out.append(kMask);
          out.push_back('"');
          i = end < text.size() ? end + 1 : text.size();
        } else {
          std::size_t end = v;
          while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
                 !IsSpace(text[end]))
            ++end;
          if (end > v) {
            out.push_back('"');
            out.append(kMask);
            out.push_back('"');
          }
          i = end;
        }
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}
