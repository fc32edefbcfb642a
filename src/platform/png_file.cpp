// libpng at zlib's fastest level; its errors come back through longjmp, so the writing
// itself keeps to plain locals.
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace vm {
namespace {

struct png_failure {
  char message[256] = "";
};

void on_error(png_structp png, png_const_charp msg) {
  auto* failure = static_cast<png_failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", msg);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Nothing with a destructor lives in this frame: a longjmp out of libpng skips them.
bool write_rows(std::FILE* f, int width, int height, int colour_type, png_bytep* rows,
                png_failure& failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  // Unfiltered rows: at this level filtering made the files no smaller and the write slower.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, int width, int height, png_pixels kind,
               const std::uint8_t* pixels, std::size_t stride, std::string& error) {
  if (width < 1 || height < 1 || !pixels) {
    error = "no picture to write";
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[std::size_t(y)] = const_cast<png_bytep>(pixels + std::size_t(y) * stride);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  png_failure failure;
  const int colour_type = kind == png_pixels::rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  bool ok = write_rows(f, width, height, colour_type, rows.data(), failure);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = failure.message[0] ? failure.message : "cannot write " + path;
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace vm
