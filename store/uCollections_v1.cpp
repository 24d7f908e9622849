// uCollections_v1: see the header.
#include "store/uCollections_v1.h"

#include <cstring>

namespace {

void Put(std::vector<uint8_t>& out, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + n);
}
template <typename T>
void PutValue(std::vector<uint8_t>& out, const T& v) {
  Put(out, &v, sizeof v);
}

// Reads fields in file order; every read is checked against the image.
class TReader {
 public:
  explicit TReader(std::span<const uint8_t> image) : Image(image) {}
  bool Get(void* dst, size_t n) {
    if (n > Image.size() - Pos) return false;
    if (n == 0) return true;
    std::memcpy(dst, Image.data() + Pos, n);
    Pos += n;
    return true;
  }
  template <typename T>
  bool GetValue(T& v) {
    return Get(&v, sizeof v);
  }
  size_t Left() const { return Image.size() - Pos; }

 private:
  std::span<const uint8_t> Image;
  size_t Pos = 0;
};

std::string Text(int64_t v) { return std::to_string(v); }

}  // namespace

std::vector<uint8_t> EncodeCollections(const std::vector<TCollectionRecord>& records) {
  std::vector<uint8_t> out;
  Put(out, CollectionsMagic, sizeof CollectionsMagic);
  PutValue(out, CollectionsVersion);
  PutValue(out, int32_t(records.size()));
  for (const TCollectionRecord& r : records) {
    Put(out, r.Player.Bytes, sizeof r.Player.Bytes);
    Put(out, r.FileName.Bytes, sizeof r.FileName.Bytes);
    PutValue(out, r.CurrentLevel);
    PutValue(out, r.TotalScore);
    PutValue(out, r.Marker);
    PutValue(out, int32_t(r.Levels.size()));
    Put(out, r.Levels.data(), r.Levels.size() * sizeof(TGameDat_LevelRec));
  }
  return out;
}

std::string DecodeCollections(std::span<const uint8_t> image,
                              std::vector<TCollectionRecord>& records,
                              std::vector<std::string>* notes) {
  if (image.size() > CollectionsMaxFileSize)
    return "the file has " + Text(int64_t(image.size())) + " bytes, more than any such file";
  TReader in(image);
  char magic[4] = {};
  int32_t version = 0, count = 0;
  if (!in.Get(magic, sizeof magic) || !in.GetValue(version) || !in.GetValue(count))
    return "the file has " + Text(int64_t(image.size())) + " bytes, less than the " +
           Text(CollectionsHeaderSize) + "-byte header";
  if (std::memcmp(magic, CollectionsMagic, sizeof magic) != 0)
    return "it does not begin with \"WDCL\"";
  if (version != CollectionsVersion)
    return "version " + Text(version) + ", not " + Text(CollectionsVersion);
  if (count < 0 || uint64_t(count) > in.Left() / CollectionRecordFixedSize)
    return "record count " + Text(count) + " does not fit the file";
  std::vector<TCollectionRecord> read;
  read.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    TCollectionRecord r;
    int32_t levels = 0;
    const std::string which = "record " + Text(i) + ": ";
    if (!in.Get(r.Player.Bytes, sizeof r.Player.Bytes) ||
        !in.Get(r.FileName.Bytes, sizeof r.FileName.Bytes) || !in.GetValue(r.CurrentLevel) ||
        !in.GetValue(r.TotalScore) || !in.GetValue(r.Marker) || !in.GetValue(levels))
      return which + "it runs past the end of the file";
    if (r.Player.Bytes[0] > r.Player.MaxLength)
      return which + "player name length " + Text(r.Player.Bytes[0]) + " over " +
             Text(r.Player.MaxLength);
    if (r.FileName.Bytes[0] > r.FileName.MaxLength)
      return which + "collection name length " + Text(r.FileName.Bytes[0]) + " over " +
             Text(r.FileName.MaxLength);
    if (levels < 0 || uint64_t(levels) > in.Left() / GameDatLevelSize)
      return which + "level count " + Text(levels) + " does not fit the file";
    r.Levels.resize(size_t(levels));
    in.Get(r.Levels.data(), r.Levels.size() * GameDatLevelSize);
    bool twice = false;
    for (const TCollectionRecord& earlier : read)
      twice = twice || (earlier.Player.Get() == r.Player.Get() &&
                        earlier.FileName.Get() == r.FileName.Get());
    if (twice) {
      if (notes)
        notes->push_back(which + "a second record of \"" + r.Player.Get() + "\" in \"" +
                         r.FileName.Get() + "\"; dropped");
      continue;
    }
    read.push_back(std::move(r));
  }
  if (in.Left() > 0 && notes)
    notes->push_back(Text(int64_t(in.Left())) + " bytes after the last record; dropped");
  records = std::move(read);
  return "";
}
