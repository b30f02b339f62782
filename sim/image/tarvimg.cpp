// tarvimg MODEL firmware|bootcode|rom VERSION FILE: writes a valid update image for a simulated
// adapter of MODEL. Exits 0 when the file is written, 1 when it cannot be, 2 for a wrong command
// line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "image/image_builder.h"

namespace {

// Arguments are checked from left to right, and the output file is opened only after model, kind
// and version have parsed and the image is complete in memory. A wrong argument therefore leaves
// an existing file as it was. The image goes out in one write, whose outcome becomes the exit
// status.
constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUsage = 2;

int usage(const char* complaint) {
  fprintf(stderr, "tarvimg: %s\n", complaint);
  fprintf(stderr, "usage: tarvimg MODEL firmware|bootcode|rom VERSION FILE\n");
  fprintf(stderr, "  MODEL    one of");
  for (const sim::Model& model : sim::models()) {
    // The precision limits the print to the name's own length, so the name needs no terminating
    // zero.
    fprintf(stderr, " %.*s", static_cast<int>(model.name.size()), model.name.data());
  }
  fprintf(stderr, "\n  VERSION  MAJOR.MINOR.SUB, each 0 to 255\n");
  return kUsage;
}

int writeImage(const char* path, const sim::image::ByteBuffer& image) {
  FILE* file = fopen(path, "wb");
  if (!file) {
    fprintf(stderr, "tarvimg: cannot create %s: %s\n", path, strerror(errno));
    return kNotWritten;
  }
  const bool written = fwrite(image.data(), 1, image.size(), file) == image.size();
  // The write's error is kept here because fclose may overwrite errno. fclose stands first in the
  // condition below, so it runs even after a short write, and it reports buffered bytes that fail
  // only at closing.
  const int error = errno;
  if (fclose(file) != 0 || !written) {
    fprintf(stderr, "tarvimg: cannot write %s: %s\n", path, strerror(written ? errno : error));
    return kNotWritten;
  }
  return kWritten;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return usage("four arguments are needed");
  const sim::Model* model = sim::findModel(argv[1]);
  if (!model) return usage("unknown model");
  const auto kind = sim::image::parseImageKind(argv[2]);
  if (!kind) return usage("the kind is firmware, bootcode or rom");
  const auto version = sim::image::parseImageVersion(argv[3]);
  if (!version) return usage("the version is not MAJOR.MINOR.SUB");
  return writeImage(argv[4], sim::image::buildImage(*model, *kind, *version));
}
