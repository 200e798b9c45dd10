#include "server/ReplyText.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/utf8.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hexadecimal digits at p.
bool Hex4(const char* p, std::uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = HexDigit(p[i]);
    if (d < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// Writes the UTF-8 form of a code point (not a surrogate, at most U+10FFFF).
std::size_t PutUtf8(char* out, std::uint32_t c) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

bool JsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The placeholder of long string number k, as JSON text and as the parsed string.
constexpr std::string_view kMark = "long:";
std::string PlaceholderText(std::size_t k) { return "\"\\u0000long:" + std::to_string(k) + "\""; }

// The number k of a parsed placeholder, or -1.
long long PlaceholderIndex(const std::string& s) {
  if (s.size() < kMark.size() + 2 || s[0] != '\0' || s.compare(1, kMark.size(), kMark) != 0)
    return -1;
  long long k = 0;
  for (std::size_t i = 1 + kMark.size(); i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9' || k > 1'000'000'000) return -1;
    k = k * 10 + (s[i] - '0');
  }
  return k;
}

}  // namespace

bool ReplyText::Unescape(const char* in, std::size_t size, char* out, std::size_t& written) {
  std::size_t i = 0;
  std::size_t w = 0;
  while (i < size) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (c >= 0x20 && c < 0x80 && c != '\\') {
      out[w++] = in[i++];
      continue;
    }
    if (c < 0x20) return false;
    if (c >= 0x80) {
      const std::size_t len = engine::utf8SequenceLength(std::string_view(in + i, size - i), 0);
      if (len == 0) return false;
      std::memmove(out + w, in + i, len);
      w += len;
      i += len;
      continue;
    }
    if (i + 1 >= size) return false;
    const char e = in[i + 1];
    char simple = 0;
    switch (e) {
      case '"':
        simple = '"';
        break;
      case '\\':
        simple = '\\';
        break;
      case '/':
        simple = '/';
        break;
      case 'b':
        simple = '\b';
        break;
      case 'f':
        simple = '\f';
        break;
      case 'n':
        simple = '\n';
        break;
      case 'r':
        simple = '\r';
        break;
      case 't':
        simple = '\t';
        break;
      case 'u':
        break;
      default:
        return false;
    }
    if (e != 'u') {
      out[w++] = simple;
      i += 2;
      continue;
    }
    std::uint32_t cp = 0;
    if (size - i < 6 || !Hex4(in + i + 2, cp)) return false;
    i += 6;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (size - i < 6 || in[i] != '\\' || in[i + 1] != 'u' || !Hex4(in + i + 2, low) ||
          low < 0xDC00 || low > 0xDFFF)
        return false;
      i += 6;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    w += PutUtf8(out + w, cp);
  }
  written = w;
  return true;
}

std::optional<engine::Json> ReplyText::Parse(std::string text, std::size_t longString) {
  // The quotes of every long string value. Outside a string a '"' always opens one and
  // the next '"' that no backslash escapes closes it, so this finds exactly the strings
  // the parser would; a long string followed by ':' is a key and stays in the text. Nothing
  // after a NUL byte outside a string is looked at, as the parser ignores it.
  struct Long {
    std::size_t open, close;
  };
  std::vector<Long> longs;
  // Whether a string that stays in the text holds an escaped NUL, as a placeholder does:
  // such a text is parsed whole, so that no string of it is taken for a placeholder.
  bool nulInText = false;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The parser reads a NUL byte outside a string as the end of the text.
    if (text[i] == '\0') break;
    if (text[i] != '"') continue;
    std::size_t j = i + 1;
    bool nul = false;
    while (j < n && text[j] != '"') {
      if (text[j] != '\\') {
        ++j;
        continue;
      }
      nul = nul || text.compare(j + 1, 5, "u0000") == 0;
      j += 2;
    }
    if (j >= n) break;  // not closed: the parser refuses the text
    bool taken = false;
    if (j - i - 1 >= longString) {
      std::size_t k = j + 1;
      while (k < n && JsonSpace(text[k])) ++k;
      taken = k >= n || text[k] != ':';
      if (taken) longs.push_back({i, j});
    }
    nulInText = nulInText || (nul && !taken);
    i = j;
  }
  if (longs.empty() || nulInText) return engine::parseJson(text);

  std::optional<engine::Json> tree;
  {
    std::string rest;
    std::size_t at = 0;
    for (std::size_t k = 0; k < longs.size(); ++k) {
      rest.append(text, at, longs[k].open - at);
      rest += PlaceholderText(k);
      at = longs[k].close + 1;
    }
    rest.append(text, at, std::string::npos);
    tree = engine::parseJson(rest);
  }
  if (!tree) return std::nullopt;

  // Every long string but the last is copied out; the last is unescaped to the start of
  // the text's buffer, after the others have been read.
  std::vector<std::string> values(longs.size());
  for (std::size_t k = 0; k + 1 < longs.size(); ++k) {
    const std::size_t size = longs[k].close - longs[k].open - 1;
    values[k].resize(size);
    std::size_t written = 0;
    if (!Unescape(text.data() + longs[k].open + 1, size, values[k].data(), written))
      return std::nullopt;
    values[k].resize(written);
  }
  {
    const Long& last = longs.back();
    std::size_t written = 0;
    if (!Unescape(text.data() + last.open + 1, last.close - last.open - 1, text.data(), written))
      return std::nullopt;
    text.resize(written);
    values.back() = std::move(text);
  }

  // Each placeholder takes its string (one a duplicate key overwrote is dropped, as the
  // parser drops the value it overwrites).
  std::vector<bool> taken(values.size(), false);
  std::vector<engine::Json*> stack{&*tree};
  while (!stack.empty()) {
    engine::Json* v = stack.back();
    stack.pop_back();
    if (v->is_string()) {
      const long long k = PlaceholderIndex(v->get_ref<const std::string&>());
      if (k >= 0 && static_cast<std::size_t>(k) < values.size() &&
          !taken[static_cast<std::size_t>(k)]) {
        taken[static_cast<std::size_t>(k)] = true;
        *v = std::move(values[static_cast<std::size_t>(k)]);
      }
    } else if (v->is_object() || v->is_array()) {
      for (engine::Json& child : *v) stack.push_back(&child);
    }
  }
  return tree;
}
