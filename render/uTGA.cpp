// uTGA: TGA reading and writing, JPEG conversion, alpha combining.
#include "render/uTGA.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include <jpeglib.h>

#include "core/uT.h"
#include "platform/Files.h"

namespace {

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

[[noreturn]] void Refuse(const char* who, const std::string& path, const std::string& why) {
  throw TFileError{std::string(who) + ": \"" + ShownPath(path) + "\" " + why};
}

// The footer of every file written: eight zero bytes, the signature and a
// zero byte.
constexpr char FooterSignature[] = "TRUEVISION-XFILE.";
static_assert(8 + sizeof(FooterSignature) == TGAFooterSize);

}  // namespace

bool DecodeTGAHeader(const uint8_t* data, size_t size, TTGAHeader& header) {
  if (!data || size < static_cast<size_t>(TGAHeaderSize)) return false;
  header.IDLength = data[0];
  header.ColorMapType = data[1];
  header.ImageType = data[2];
  std::memcpy(header.ColorMapInfo, data + 3, 5);
  header.XOrigin = Word(data + 8);
  header.YOrigin = Word(data + 10);
  header.Width = Word(data + 12);
  header.Height = Word(data + 14);
  header.Bits = data[16];
  header.Descriptor = data[17];
  return true;
}

std::string CheckTGAHeader(const TTGAHeader& header, uint64_t dataSize, bool only32) {
  if (header.ColorMapType != 0 || header.ImageType != 2)
    return "is not an uncompressed true-colour TGA picture (image type " +
           std::to_string(header.ImageType) + ", colour map " +
           std::to_string(header.ColorMapType) + ")";
  if (header.Bits != 32 && (only32 || header.Bits != 24))
    return "has " + std::to_string(header.Bits) + " bits per pixel, " +
           (only32 ? "32 are needed" : "24 or 32 are needed");
  if (header.Width < 1 || header.Height < 1 || header.Width > TGAMaxSide ||
      header.Height > TGAMaxSide)
    return "has a size of " + std::to_string(header.Width) + " x " + std::to_string(header.Height) +
           " pixels, outside 1 to " + std::to_string(TGAMaxSide);
  const uint64_t need = static_cast<uint64_t>(TGAHeaderSize) + header.IDLength +
                        uint64_t{header.Width} * header.Height * (header.Bits / 8u);
  if (dataSize < need)
    return "is cut short: " + std::to_string(dataSize) + " bytes where the picture needs " +
           std::to_string(need);
  return "";
}

bool DecodeTGA(const uint8_t* data, size_t size, bool flip, bool only32, TTGAImage& image,
               std::string& error) {
  TTGAHeader header;
  if (!DecodeTGAHeader(data, size, header)) {
    error = "is shorter than a TGA header (" + std::to_string(size) + " bytes)";
    return false;
  }
  error = CheckTGAHeader(header, size, only32);
  if (!error.empty()) return false;
  const size_t row = size_t{header.Width} * (header.Bits / 8u);
  const size_t rows = header.Height;
  // The image ID, when there is one, lies between header and pixels.
  const uint8_t* pixels = data + TGAHeaderSize + header.IDLength;
  image.Header = header;
  image.Pixels.resize(row * rows);
  for (size_t y = 0; y < rows; ++y)
    std::memcpy(image.Pixels.data() + (flip ? rows - 1 - y : y) * row, pixels + y * row, row);
  return true;
}

void ReadTGAHeader(const std::string& path, TTGAHeader& header) {
  std::FILE* file = OpenFileStreamToRead(path);
  if (!file)
    Refuse("uTGA.ReadTGAHeader", path, errno == EINVAL ? "is not a file" : "cannot be opened");
  const uint64_t size =
      std::fseek(file, 0, SEEK_END) == 0 ? static_cast<uint64_t>(std::ftell(file)) : 0;
  std::rewind(file);
  uint8_t bytes[TGAHeaderSize] = {};
  const bool got = std::fread(bytes, 1, TGAHeaderSize, file) == TGAHeaderSize;
  std::fclose(file);
  TTGAHeader read;
  if (!got || !DecodeTGAHeader(bytes, TGAHeaderSize, read))
    Refuse("uTGA.ReadTGAHeader", path, "is shorter than a TGA header");
  const std::string why = CheckTGAHeader(read, size, false);
  if (!why.empty()) Refuse("uTGA.ReadTGAHeader", path, why);
  header = read;
}

void LoadTGA(const std::string& path, TTGAImage& image, bool flip) {
  const std::vector<uint8_t> bytes = ReadWholeFile(path, "uTGA.LoadTGA");
  std::string why;
  if (!DecodeTGA(bytes.data(), bytes.size(), flip, false, image, why))
    Refuse("uTGA.LoadTGA", path, why);
}

void SaveTGA(const std::string& path, const TTGAImage& image, bool flip) {
  const TTGAHeader& h = image.Header;
  const size_t row = size_t{h.Width} * (h.Bits / 8u);
  if (h.Bits % 8 != 0 || image.Pixels.size() != row * h.Height)
    Refuse("uTGA.SaveTGA", path, "was not written: the picture's pixels do not match its header");
  std::vector<uint8_t> out;
  out.reserve(TGAHeaderSize + image.Pixels.size() + TGAFooterSize);
  const uint8_t header[TGAHeaderSize] = {0,
                                         h.ColorMapType,
                                         h.ImageType,
                                         h.ColorMapInfo[0],
                                         h.ColorMapInfo[1],
                                         h.ColorMapInfo[2],
                                         h.ColorMapInfo[3],
                                         h.ColorMapInfo[4],
                                         uint8_t(h.XOrigin),
                                         uint8_t(h.XOrigin >> 8),
                                         uint8_t(h.YOrigin),
                                         uint8_t(h.YOrigin >> 8),
                                         uint8_t(h.Width),
                                         uint8_t(h.Width >> 8),
                                         uint8_t(h.Height),
                                         uint8_t(h.Height >> 8),
                                         h.Bits,
                                         h.Descriptor};
  out.insert(out.end(), header, header + TGAHeaderSize);
  for (size_t y = 0; y < h.Height; ++y) {
    const uint8_t* src = image.Pixels.data() + (flip ? h.Height - 1 - y : y) * row;
    out.insert(out.end(), src, src + row);
  }
  out.insert(out.end(), 8, 0);
  out.insert(out.end(), FooterSignature, FooterSignature + sizeof(FooterSignature));
  // Never half a picture under the real name (CombineAlpha writes over its
  // input).
  WriteFileReplacing(path, out, "uTGA.SaveTGA");
}

void FreeTGA(TTGAImage& image) { std::vector<uint8_t>().swap(image.Pixels); }

int64_t TGAByteSize(const TTGAImage& image) {
  return int64_t{image.Header.Width} * image.Header.Height * image.Header.Bits / 8;
}

// ---------------------------------------------------------------------------
// [SECTION] JPEG

namespace {

constexpr long JpegMaxMemory = 256L << 20;

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to DecodeJpeg. Everything the decoder touches after the
// jump point lives in this record, reached through a pointer.
struct TJpegJob {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Errors;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX] = {};
  std::vector<uint8_t> Bgra;  // top row first
  std::vector<uint8_t> Rgb;   // one decoded row
  uint32_t Width = 0, Height = 0;
};

void JpegFail(j_common_ptr info) {
  auto* job = reinterpret_cast<TJpegJob*>(info->client_data);
  (*info->err->format_message)(info, job->Message);
  std::longjmp(job->Jump, 1);
}

// False with job->Message set when the bytes are not a JPEG libjpeg can
// decode to RGB within the size limit.
bool DecodeJpeg(TJpegJob* job, const std::vector<uint8_t>* bytes) {
  job->Info.err = jpeg_std_error(&job->Errors);
  job->Errors.error_exit = JpegFail;
  // Warnings are failures here, reported with the file's name; libjpeg
  // does not print them itself.
  job->Errors.output_message = [](j_common_ptr) {};
  job->Info.client_data = job;
  jpeg_create_decompress(&job->Info);
  if (setjmp(job->Jump)) {
    jpeg_destroy_decompress(&job->Info);
    return false;
  }
  // What libjpeg may allocate: a progressive picture of the largest size
  // needs about 200 MB of coefficients; more is refused, not swapped.
  job->Info.mem->max_memory_to_use = JpegMaxMemory;
  jpeg_mem_src(&job->Info, const_cast<unsigned char*>(bytes->data()),
               static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(&job->Info, TRUE);
  // The size is judged from the header, before libjpeg allocates for it.
  const auto tooLarge = [&](uint32_t w, uint32_t h) {
    if (w >= 1 && h >= 1 && w <= uint32_t(TGAMaxSide) && h <= uint32_t(TGAMaxSide)) return false;
    std::snprintf(job->Message, sizeof job->Message,
                  "has a size of %u x %u pixels, outside 1 to %d", w, h, TGAMaxSide);
    jpeg_destroy_decompress(&job->Info);
    return true;
  };
  if (tooLarge(job->Info.image_width, job->Info.image_height)) return false;
  job->Info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&job->Info);
  job->Width = job->Info.output_width;
  job->Height = job->Info.output_height;
  if (tooLarge(job->Width, job->Height)) return false;
  if (job->Info.output_components != 3) {
    std::snprintf(job->Message, sizeof job->Message, "has %d colour components, 3 are needed",
                  job->Info.output_components);
    jpeg_destroy_decompress(&job->Info);
    return false;
  }
  job->Bgra.assign(size_t{job->Width} * job->Height * 4, 255);
  job->Rgb.assign(size_t{job->Width} * 3, 0);
  while (job->Info.output_scanline < job->Height) {
    const uint32_t y = job->Info.output_scanline;
    JSAMPROW row = job->Rgb.data();
    jpeg_read_scanlines(&job->Info, &row, 1);
    uint8_t* out = job->Bgra.data() + size_t{y} * job->Width * 4;
    for (uint32_t x = 0; x < job->Width; ++x) {
      out[4 * x + 0] = job->Rgb[3 * x + 2];
      out[4 * x + 1] = job->Rgb[3 * x + 1];
      out[4 * x + 2] = job->Rgb[3 * x + 0];
    }
  }
  jpeg_finish_decompress(&job->Info);
  // libjpeg fills what it could not read with grey and only warns: a cut
  // or damaged file would become a wrong picture, so it is refused.
  if (job->Errors.num_warnings > 0) {
    (*job->Errors.format_message)(reinterpret_cast<j_common_ptr>(&job->Info), job->Message);
    jpeg_destroy_decompress(&job->Info);
    return false;
  }
  jpeg_destroy_decompress(&job->Info);
  return true;
}

}  // namespace

void DecodeJpegFile(const std::string& jpegPath, TTGAImage& image) {
  if (!FileExists(jpegPath)) {
    ShowMessageBox("Convert_JPEG_to_TGA error: \"" + ShownPath(jpegPath) + "\" not exists");
    Refuse("Convert_JPEG_to_TGA", jpegPath, "cannot be opened");
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(jpegPath, "Convert_JPEG_to_TGA");
  auto job = std::make_unique<TJpegJob>();
  if (!DecodeJpeg(job.get(), &bytes))
    Refuse("Convert_JPEG_to_TGA", jpegPath,
           std::string("is not a JPEG picture the game can read: ") + job->Message);
  image = TTGAImage{};
  image.Header.Width = static_cast<uint16_t>(job->Width);
  image.Header.Height = static_cast<uint16_t>(job->Height);
  image.Header.Bits = 32;
  image.Pixels = std::move(job->Bgra);
}

void Convert_JPEG_to_TGA(const std::string& jpegPath, const std::string& tgaPath) {
  TTGAImage image;
  DecodeJpegFile(jpegPath, image);
  SaveTGA(tgaPath, image, true);
}

namespace {

// Alpha bytes of alpha into color, both 32-bit pictures of one size with
// their rows in the same order.
void TakeAlpha(TTGAImage& color, const TTGAImage& alpha, const std::string& colorName,
               const std::string& alphaPath) {
  if (color.Header.Bits != 32 || alpha.Header.Bits != 32 ||
      color.Header.Width != alpha.Header.Width || color.Header.Height != alpha.Header.Height)
    Refuse(
        "CombineAlpha", alphaPath,
        "does not fit \"" + ShownPath(colorName) + "\": both must be 32-bit pictures of one size");
  for (size_t i = 3; i < color.Pixels.size(); i += 4) color.Pixels[i] = alpha.Pixels[i];
}

}  // namespace

void ApplyAlphaMask(TTGAImage& color, const std::string& alphaPath) {
  TTGAImage alpha;
  // Flipped, so its rows meet color's top first.
  LoadTGA(alphaPath, alpha, true);
  TakeAlpha(color, alpha, "the picture", alphaPath);
}

void CombineAlpha(const std::string& colorPath, const std::string& alphaPath,
                  const std::string& outPath) {
  TTGAImage color, alpha;
  LoadTGA(colorPath, color, false);
  LoadTGA(alphaPath, alpha, false);
  TakeAlpha(color, alpha, colorPath, alphaPath);
  SaveTGA(outPath, color, false);
}
