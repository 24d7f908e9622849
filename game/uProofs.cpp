// uProofs: see the header.
#include "game/uProofs.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "game/uLevels.h"
#include "platform/Files.h"

const TLevelProof* TProofs::Of(int32_t level) const {
  if (level < 0 || size_t(level) >= Levels.size()) return nullptr;
  const TLevelProof& p = Levels[size_t(level)];
  return p.Proven() ? &p : nullptr;
}

std::string ProofsPathOf(const std::string& collectionPath) {
  const std::string ext = ".cln";
  std::string path = collectionPath;
  if (path.size() >= ext.size()) {
    std::string tail = path.substr(path.size() - ext.size());
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ext) path.resize(path.size() - ext.size());
  }
  return path + ".proofs";
}

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  std::memcpy(b, &v, 4);
  out.insert(out.end(), b, b + 4);
}

// Reads forward through an image; every read checks the room left.
struct TReader {
  std::span<const uint8_t> Image;
  size_t At = 0;
  bool Int32(int32_t& v) {
    if (Image.size() - At < 4) return false;
    std::memcpy(&v, Image.data() + At, 4);
    At += 4;
    return true;
  }
};

}  // namespace

std::vector<uint8_t> EncodeProofs(const TProofs& proofs) {
  std::vector<uint8_t> out(ProofsMagic, ProofsMagic + sizeof ProofsMagic);
  PutInt32(out, ProofsVersion);
  PutInt32(out, int32_t(proofs.Levels.size()));
  for (const TLevelProof& p : proofs.Levels) {
    PutInt32(out, p.WinStep);
    PutInt32(out, int32_t(p.Changes.size()));
    const auto* bytes = reinterpret_cast<const uint8_t*>(p.Changes.data());
    out.insert(out.end(), bytes, bytes + p.Changes.size() * sizeof(TKeyChange));
  }
  return out;
}

std::string DecodeProofs(std::span<const uint8_t> image, TProofs& proofs) {
  if (image.size() < ProofsHeaderSize || std::memcmp(image.data(), ProofsMagic, 8) != 0)
    return "it does not start as a proofs file";
  TReader in{image, 8};
  int32_t version = 0, count = 0;
  in.Int32(version);
  in.Int32(count);
  if (version != ProofsVersion)
    return "its version is " + std::to_string(version) + ", not " + std::to_string(ProofsVersion);
  if (count < 0 || count > MaxLevels)
    return "it names " + std::to_string(count) + " levels, more than a collection holds (" +
           std::to_string(MaxLevels) + ")";
  TProofs read;
  read.Levels.resize(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    TLevelProof& p = read.Levels[size_t(i)];
    const std::string level = "level " + std::to_string(i + 1) + ": ";
    int32_t changes = 0;
    if (!in.Int32(p.WinStep) || !in.Int32(changes)) return level + "the file ends early";
    if (p.WinStep < 0) return level + "a negative step";
    if (changes < 0 || changes > KeyLogLimit)
      return level + std::to_string(changes) + " key changes, more than a log holds (" +
             std::to_string(KeyLogLimit) + ")";
    if (p.WinStep == 0 && changes > 0) return level + "key changes without a proof";
    const size_t bytes = size_t(changes) * sizeof(TKeyChange);
    if (image.size() - in.At < bytes) return level + "the file ends early";
    p.Changes.resize(size_t(changes));
    if (bytes > 0) std::memcpy(p.Changes.data(), image.data() + in.At, bytes);
    in.At += bytes;
    int32_t last = 1;
    for (const TKeyChange& c : p.Changes) {
      if (c.Step < last || c.Step > p.WinStep || c.State > 1)
        return level + "its key changes are out of order";
      last = c.Step;
    }
  }
  if (in.At != image.size()) return "bytes after the last level";
  proofs = std::move(read);
  return "";
}

std::string ReadCollectionProofs(const std::string& collectionPath, TProofs& proofs) {
  proofs = TProofs{};
  const std::string path = ProofsPathOf(collectionPath);
  if (!FileExists(path)) return "";
  std::vector<uint8_t> image;
  try {
    image = ReadWholeFile(path, "uProofs.ReadCollectionProofs");
  } catch (const TFileError& e) {
    return e.Message;
  }
  const std::string fault = DecodeProofs(image, proofs);
  return fault.empty() ? "" : "\"" + ResolvePath(path) + "\": " + fault;
}
