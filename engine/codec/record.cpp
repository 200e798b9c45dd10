/*
 * Writes and reads a tagged binary format: a magic and version, then values that each start with a
 * tag byte, and from a certain version on a closing digest of everything before it. Every value
 * passes through startValue on both sides, which checks it against the innermost open list or
 * record and counts it there. The frame stack must therefore be opened and closed in the same
 * order when reading as when writing. The first error sticks: later calls do nothing, so a caller
 * may run a whole sequence and check once at the end. Writing goes from writeHeader through the
 * values to finish; reading goes from readHeader through the values to expectEnd.
 */
#include "engine/codec/record.h"

#include <xxhash.h>
#if defined(__x86_64__) || defined(__i386__)
// The library's x86 builds pick the widest vector unit at run time (SSE2, AVX2, AVX-512).
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
// Both variants compute the same hash value, so a file written on one processor verifies on
// another.
#define CHARMAKER_XXH3_64 XXH3_64bits_dispatch
#else
#define CHARMAKER_XXH3_64 XXH3_64bits
#endif

#include <cstring>
#include <limits>

#include "engine/core/utf8.h"

namespace engine {

namespace {

// The little-endian integers of the format, read from `p`.
inline std::uint32_t loadU32(const std::uint8_t* p) {
  // Built byte by byte, so neither the host's byte order nor the alignment of p matters: 02 01 00
  // 00 reads as 258. The caller has checked that the bytes exist.
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

inline std::uint64_t loadU64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}

// The magic and the version of `bytes` (at least the header): the version, or 0 with
// the reason and its offset.
std::uint32_t checkHead(std::span<const std::uint8_t> bytes, std::uint32_t maxVersion,
                        std::string& why, std::size_t& offset) {
  if (bytes.size() < kRecordHeaderSize ||
      std::memcmp(bytes.data(), kRecordMagic.data(), kRecordMagic.size()) != 0) {
    why = "not a record file (bad magic)";
    offset = 0;
    return 0;
  }
  const std::uint32_t v = loadU32(bytes.data() + kRecordMagic.size());
  // From here on the reason concerns the version field, so the reported offset moves past the
  // magic.
  offset = kRecordMagic.size();
  if (v == 0) {
    why = "unsupported record file version 0";
    return 0;
  }
  if (v > maxVersion) {
    why = "record file version " + std::to_string(v) +
          " is a newer version than this reader knows (up to " + std::to_string(maxVersion) + ")";
    return 0;
  }
  return v;
}

const char* tagName(std::uint8_t tag) {
  // The tag may be any byte from a file; one that matches no case falls out of the switch to
  // "unknown tag".
  switch (static_cast<RecordTag>(tag)) {
    case RecordTag::Bool:
      return "bool";
    case RecordTag::Int32:
      return "int32";
    case RecordTag::Int64:
      return "int64";
    case RecordTag::Float:
      return "float";
    case RecordTag::Double:
      return "double";
    case RecordTag::String:
      return "string";
    case RecordTag::Absent:
      return "absent marker";
    case RecordTag::Present:
      return "present marker";
    case RecordTag::List:
      return "list";
    case RecordTag::Record:
      return "record";
  }
  return "unknown tag";
}
}  // namespace

std::uint64_t recordDigest(std::span<const std::uint8_t> bytes) {
  return CHARMAKER_XXH3_64(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- writer

void RecordWriter::fail(std::string msg) {
  // Keeps the first message, so errors that follow from it cannot hide the cause.
  if (error_.empty()) error_ = std::move(msg);
}

void RecordWriter::putU32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void RecordWriter::putU64(std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Gate for every value: it does the checks, counts the value in the open frame and only then emits
// the tag. When it returns false nothing was appended, so callers must not write a payload.
bool RecordWriter::startValue(RecordTag tag) {
  if (!ok()) return false;
  if (finished_) {
    fail("value written after the end of the file");
    return false;
  }
  // An optional field is a marker plus a value but counts once: the marker was counted when
  // written, so the value after it skips the count and the checks.
  if (pendingPresent_) {
    pendingPresent_ = false;  // the present marker already counted as the field
  } else if (!frames_.empty()) {
    Frame& f = frames_.back();
    // A list states its length up front, so the excess value is caught here; too few are caught in
    // endList.
    if (!f.isRecord && f.written == f.expected) {
      fail("list of " + std::to_string(f.expected) + " given more values");
      return false;
    }
    // The count is stored in 32 bits and would wrap to 0.
    if (f.isRecord && f.written == std::numeric_limits<std::uint32_t>::max()) {
      fail("record with too many fields");
      return false;
    }
    ++f.written;
  }
  out_.push_back(static_cast<std::uint8_t>(tag));
  return true;
}

void RecordWriter::writeHeader(std::uint32_t version) {
  if (!ok()) return;
  if (!out_.empty()) return fail("header must come first");
  out_.assign(kRecordMagic.begin(), kRecordMagic.end());
  putU32(version);
  version_ = version;
}

// Does nothing while the output is incomplete or when called a second time. The digest covers the
// header too, and versions before kRecordDigestVersion end without one.
void RecordWriter::finish() {
  if (!complete() || finished_) return;
  if (out_.empty()) return fail("finish without a header");
  finished_ = true;
  if (version_ >= kRecordDigestVersion) putU64(recordDigest(out_));
}

void RecordWriter::writeBool(bool v) {
  if (startValue(RecordTag::Bool)) out_.push_back(v ? 1 : 0);
}

void RecordWriter::writeInt32(std::int32_t v) {
  if (startValue(RecordTag::Int32)) putU32(static_cast<std::uint32_t>(v));
}

void RecordWriter::writeInt64(std::int64_t v) {
  if (startValue(RecordTag::Int64)) putU64(static_cast<std::uint64_t>(v));
}

void RecordWriter::writeFloat(float v) {
  std::uint32_t bits;
  // Copies the bit pattern, so negative zero and NaN payloads survive the round trip.
  std::memcpy(&bits, &v, sizeof bits);
  if (startValue(RecordTag::Float)) putU32(bits);
}

void RecordWriter::writeDouble(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  if (startValue(RecordTag::Double)) putU64(bits);
}

void RecordWriter::writeString(std::string_view utf8) {
  if (!ok()) return;
  // Checked before startValue, so a refused string leaves neither a tag nor a counted field
  // behind.
  if (utf8.size() > std::numeric_limits<std::uint32_t>::max()) return fail("string too long");
  if (!isValidUtf8(utf8)) return fail("string is not valid UTF-8");
  if (!startValue(RecordTag::String)) return;
  putU32(static_cast<std::uint32_t>(utf8.size()));
  out_.insert(out_.end(), utf8.begin(), utf8.end());
}

void RecordWriter::writeAbsent() { startValue(RecordTag::Absent); }

void RecordWriter::writePresent() {
  // The flag tells the next startValue that its value belongs to this marker; endList and
  // endRecord refuse to close while it is set.
  if (startValue(RecordTag::Present)) pendingPresent_ = true;
}

void RecordWriter::beginList(std::size_t count) {
  if (!ok()) return;
  if (count > std::numeric_limits<std::uint32_t>::max()) return fail("list too long");
  // The limit is on open frames: with a limit of 2, a third nested list or record is refused
  // before its tag goes out.
  if (static_cast<int>(frames_.size()) >= maxDepth_)
    return fail("nesting deeper than " + std::to_string(maxDepth_));
  if (!startValue(RecordTag::List)) return;
  putU32(static_cast<std::uint32_t>(count));
  frames_.push_back({false, 0, static_cast<std::uint32_t>(count), 0});
}

void RecordWriter::endList() {
  if (!ok()) return;
  if (frames_.empty() || frames_.back().isRecord || pendingPresent_)
    return fail("endList without a matching beginList");
  const Frame f = frames_.back();
  if (f.written != f.expected)
    return fail("list of " + std::to_string(f.expected) + " given " + std::to_string(f.written) +
                " values");
  frames_.pop_back();
}

void RecordWriter::beginRecord(std::string_view type) {
  if (!ok()) return;
  if (type.empty() || type.size() > std::numeric_limits<std::uint32_t>::max() || !isValidUtf8(type))
    return fail("bad record type name");
  if (static_cast<int>(frames_.size()) >= maxDepth_)
    return fail("nesting deeper than " + std::to_string(maxDepth_));
  if (!startValue(RecordTag::Record)) return;
  putU32(static_cast<std::uint32_t>(type.size()));
  out_.insert(out_.end(), type.begin(), type.end());
  // Remembers where the count will sit, taken before the placeholder is appended. It is an index,
  // not a pointer, because out_ may reallocate as fields are added.
  frames_.push_back({true, out_.size(), 0, 0});
  putU32(0);  // field count, filled in by endRecord
}

void RecordWriter::endRecord() {
  if (!ok()) return;
  if (frames_.empty() || !frames_.back().isRecord || pendingPresent_)
    return fail("endRecord without a matching beginRecord");
  // Copied, because pop_back destroys the frame while its count is still needed. The count is
  // patched in low byte first, the same layout as putU32.
  const Frame f = frames_.back();
  frames_.pop_back();
  for (int i = 0; i < 4; ++i)
    out_[f.countPos + i] = static_cast<std::uint8_t>(f.written >> (8 * i));
}

// ---------------------------------------------------------------- reader

bool recordHeaderLooksValid(std::span<const std::uint8_t> head, std::uint32_t maxVersion,
                            std::string* why) {
  std::string reason;
  std::size_t offset = 0;
  // Needs only the first bytes of a file, so the digest plays no part: a file with a good header
  // and a damaged body still gives true.
  if (checkHead(head, maxVersion, reason, offset) != 0) return true;
  if (why) *why = "byte " + std::to_string(offset) + ": " + reason;
  return false;
}

// True only for a digest that is missing or does not match. A bad magic or an unsupported version
// gives false, as does any file from before the digest was introduced.
bool recordFileDamaged(std::span<const std::uint8_t> bytes, std::uint32_t maxVersion) {
  RecordReader r(bytes);
  return !r.readHeader(maxVersion) && r.digestMismatch();
}

void RecordReader::fail(std::string msg) {
  if (!error_.empty()) return;
  // Reports where the item began rather than where reading stopped: a string whose tag is at byte
  // 40 and whose text runs past the end is reported at 40. The smaller of the two positions is
  // used.
  errorOffset_ = itemStart_ > pos_ ? pos_ : itemStart_;
  error_ = "byte " + std::to_string(errorOffset_) + ": " + std::move(msg);
}

void RecordReader::failNeed(std::size_t n, const char* what) {
  fail(std::string(what) + " needs " + std::to_string(n) + " bytes, " +
       std::to_string(data_.size() - pos_) + " left");
}

inline bool RecordReader::need(std::size_t n, const char* what) {
  // Compares with the bytes left instead of adding n to pos_, which could overflow. It relies on
  // pos_ never passing the end.
  if (n <= data_.size() - pos_) [[likely]]
    return true;
  failNeed(n, what);
  return false;
}

inline std::uint32_t RecordReader::getU32() {
  // No bounds check here; callers must have passed need(4) first.
  const std::uint32_t v = loadU32(data_.data() + pos_);
  pos_ += 4;
  return v;
}

inline std::uint64_t RecordReader::getU64() {
  const std::uint64_t v = loadU64(data_.data() + pos_);
  pos_ += 8;
  return v;
}

// Counterpart of the writer's gate. The tag is consumed, and the value counted, only when it is
// the expected one; on failure the position stays where it was.
bool RecordReader::startValue(RecordTag tag) {
  if (!ok()) return false;
  itemStart_ = pos_;
  // Null at top level and right after a present marker: in neither case is there a count to check
  // or raise.
  Frame* f = pendingPresent_ || frames_.empty() ? nullptr : &frames_.back();
  if (f && f->consumed == f->expected) [[unlikely]] {
    fail(f->isRecord ? "record '" + std::string(f->type) + "' has only " +
                           std::to_string(f->expected) + " fields"
                     : "list has only " + std::to_string(f->expected) + " values");
    return false;
  }
  if (pos_ == data_.size() || data_[pos_] != static_cast<std::uint8_t>(tag)) [[unlikely]] {
    // At the end of the data need itself records the error and returns false; the message about a
    // wrong tag is for the case where a byte is there.
    if (need(1, tagName(static_cast<std::uint8_t>(tag))))
      fail(std::string("expected ") + tagName(static_cast<std::uint8_t>(tag)) + ", found " +
           tagName(data_[pos_]));
    return false;
  }
  ++pos_;
  pendingPresent_ = false;
  if (f) ++f->consumed;
  return true;
}

bool RecordReader::readHeader(std::uint32_t maxVersion) {
  if (!ok()) return false;
  itemStart_ = pos_;
  if (pos_ != 0) {
    fail("header must come first");
    return false;
  }
  std::string why;
  std::size_t offset = 0;
  const std::uint32_t v = checkHead(data_, maxVersion, why, offset);
  if (v == 0) {
    // Moves both positions to the bad field, since fail reports the smaller one.
    itemStart_ = pos_ = offset;
    fail(why);
    return false;
  }
  pos_ = kRecordHeaderSize;
  if (v >= kRecordDigestVersion) {
    // Also keeps the subtraction below from wrapping, and the digest from overlapping the header.
    if (data_.size() < kRecordHeaderSize + kRecordDigestSize) {
      itemStart_ = pos_;
      digestMismatch_ = true;
      fail("damaged: no room for the digest of a version " + std::to_string(v) + " file");
      return false;
    }
    // The digest is the last field, so the body is everything before it, header included, just as
    // finish computed it.
    const std::size_t body = data_.size() - kRecordDigestSize;
    if (recordDigest(data_.first(body)) != loadU64(data_.data() + body)) {
      itemStart_ = pos_ = body;
      digestMismatch_ = true;
      fail("damaged: the digest does not match the content");
      return false;
    }
    // Hides the digest from all later reads, so expectEnd sees the end right after the last value
    // and no value can run into it.
    data_ = data_.first(body);
  }
  version_ = v;
  return true;
}

bool RecordReader::readBool(bool& v) {
  if (!startValue(RecordTag::Bool) || !need(1, "bool")) return false;
  const std::uint8_t b = data_[pos_];
  // Only 0 and 1 are accepted, so a bool has exactly one encoding for each value.
  if (b > 1) {
    fail("bool value " + std::to_string(b));
    return false;
  }
  ++pos_;
  v = b == 1;
  return true;
}

bool RecordReader::readInt32(std::int32_t& v) {
  if (!startValue(RecordTag::Int32) || !need(4, "int32")) return false;
  v = static_cast<std::int32_t>(getU32());
  return true;
}

bool RecordReader::readInt64(std::int64_t& v) {
  if (!startValue(RecordTag::Int64) || !need(8, "int64")) return false;
  v = static_cast<std::int64_t>(getU64());
  return true;
}

bool RecordReader::readFloat(float& v) {
  if (!startValue(RecordTag::Float) || !need(4, "float")) return false;
  const std::uint32_t bits = getU32();
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool RecordReader::readDouble(double& v) {
  if (!startValue(RecordTag::Double) || !need(8, "double")) return false;
  const std::uint64_t bits = getU64();
  std::memcpy(&v, &bits, sizeof v);
  return true;
}

bool RecordReader::readString(std::string& v) {
  if (!startValue(RecordTag::String) || !need(4, "string length")) return false;
  const std::uint32_t n = getU32();
  // The length comes from the file, so it is checked before a view is made over the bytes. The
  // caller's string is assigned only after the UTF-8 check and keeps its old content on failure.
  if (!need(n, "string")) return false;
  const std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  if (!isValidUtf8(s)) {
    fail("string is not valid UTF-8");
    return false;
  }
  v.assign(s);
  pos_ += n;
  return true;
}

bool RecordReader::readPresence(bool& present) {
  if (!ok()) return false;
  itemStart_ = pos_;
  // Peeks at the tag, because startValue would record an error for the one that does not match.
  // Absent uses up the whole field; present uses it up too, and the value that follows is then
  // read without being counted again.
  if (pos_ < data_.size() && data_[pos_] == static_cast<std::uint8_t>(RecordTag::Absent)) {
    present = false;
    return startValue(RecordTag::Absent);
  }
  if (!startValue(RecordTag::Present)) return false;
  present = true;
  pendingPresent_ = true;
  return true;
}

// The bound keeps a damaged count from reaching callers: 1000000 with 12 bytes left is refused
// here, before anyone could reserve memory for it.
bool RecordReader::readCount(std::uint32_t& count, const char* what) {
  if (!need(4, what)) return false;
  count = getU32();
  // Every value takes at least one byte, so a count above the bytes left cannot be right.
  if (count > data_.size() - pos_) {
    fail(std::string(what) + " " + std::to_string(count) + " exceeds the " +
         std::to_string(data_.size() - pos_) + " bytes left");
    return false;
  }
  return true;
}

bool RecordReader::pushFrame(bool isRecord, std::string_view type, std::uint32_t expected) {
  if (static_cast<int>(frames_.size()) >= maxDepth_) {
    fail("nesting deeper than " + std::to_string(maxDepth_));
    return false;
  }
  if (frames_.capacity() == 0) frames_.reserve(8);
  // The type is a view into the input, not a copy, so the input bytes must outlive the open frame.
  frames_.push_back({isRecord, type, expected, 0});
  return true;
}

bool RecordReader::beginList(std::uint32_t& count) {
  if (!ok()) return false;
  // pushFrame tests the same limit, but only after the tag and count were read; testing here puts
  // the error at the tag of the list.
  if (static_cast<int>(frames_.size()) >= maxDepth_) {
    itemStart_ = pos_;
    fail("nesting deeper than " + std::to_string(maxDepth_));
    return false;
  }
  if (!startValue(RecordTag::List)) return false;
  std::uint32_t n = 0;
  if (!readCount(n, "list count") || !pushFrame(false, {}, n)) return false;
  count = n;
  return true;
}

// Closing consumes no bytes, as the format has no end marker; it only checks that every announced
// value was read and drops the frame.
bool RecordReader::endList() {
  if (!ok()) return false;
  itemStart_ = pos_;
  if (frames_.empty() || frames_.back().isRecord || pendingPresent_) {
    fail("endList without a matching beginList");
    return false;
  }
  if (frames_.back().consumed != frames_.back().expected) {
    fail("list has " + std::to_string(frames_.back().expected - frames_.back().consumed) +
         " values left unread");
    return false;
  }
  frames_.pop_back();
  return true;
}

bool RecordReader::beginRecordName(std::string_view& type) {
  if (!ok()) return false;
  if (static_cast<int>(frames_.size()) >= maxDepth_) {
    itemStart_ = pos_;
    fail("nesting deeper than " + std::to_string(maxDepth_));
    return false;
  }
  if (!startValue(RecordTag::Record) || !need(4, "record type length")) return false;
  const std::uint32_t n = getU32();
  if (!need(n, "record type")) return false;
  const std::string_view name(reinterpret_cast<const char*>(data_.data() + pos_), n);
  // Stepped over before the field count is read, which follows the name directly.
  pos_ += n;
  std::uint32_t fields = 0;
  if (!readCount(fields, "field count")) return false;
  // Still a view into the input; beginAnyRecord copies it for callers that keep the name.
  type = name;
  return pushFrame(true, name, fields);
}

bool RecordReader::beginAnyRecord(std::string& type) {
  std::string_view name;
  if (!beginRecordName(name)) return false;
  type.assign(name);
  return true;
}

bool RecordReader::beginRecord(std::string_view expectedType) {
  const std::size_t start = pos_;
  std::string_view type;
  if (!beginRecordName(type)) return false;
  // The mismatch shows only after the frame is open. Nothing is rolled back: the reader stays in
  // its error state, so this cannot be used to try one type after another.
  if (type != expectedType) {
    itemStart_ = start;
    fail("expected record '" + std::string(expectedType) + "', found '" + std::string(type) + "'");
    return false;
  }
  return true;
}

bool RecordReader::endRecord() {
  if (!ok()) return false;
  itemStart_ = pos_;
  if (frames_.empty() || !frames_.back().isRecord || pendingPresent_) {
    fail("endRecord without a matching beginRecord");
    return false;
  }
  const Frame& f = frames_.back();
  // Unread fields are an error, not skipped, so the caller must read as many fields as the record
  // states.
  if (f.consumed != f.expected) {
    fail("record '" + std::string(f.type) + "' has " + std::to_string(f.expected) + " fields, " +
         std::to_string(f.consumed) + " read");
    return false;
  }
  frames_.pop_back();
  return true;
}

bool RecordReader::expectEnd() {
  if (!ok()) return false;
  itemStart_ = pos_;
  // Checked before the position, since an open list or record explains leftover bytes better than
  // a byte count would.
  if (!frames_.empty() || pendingPresent_) {
    fail("unfinished list or record");
    return false;
  }
  if (pos_ != data_.size()) {
    fail(std::to_string(data_.size() - pos_) + " bytes after the last value");
    return false;
  }
  return true;
}

}  // namespace engine
