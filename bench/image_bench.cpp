// Validating a full update image of a converged adapter, against one pass that sums its bytes.
#include <cstdint>

#include "bench_run.h"
#include "image/image_builder.h"
#include "model/catalogue.h"
#include "oxfu/flash_update.h"

namespace bench {
namespace {

constexpr const char* kConvergedModel = "Y512";
constexpr sim::image::ImageVersion kImageVersion{6, 1, 2};

/// The model and its full image (every component its family's update writes, each sized for its
/// region), built once.
struct FullImage {
  const sim::Model* model = nullptr;
  sim::image::ByteBuffer bytes;
};
const FullImage& fullImage() {
  static const FullImage image = [] {
    FullImage built;
    built.model = sim::findModel(kConvergedModel);
    if (built.model) built.bytes = sim::image::buildFirmwareImage(*built.model, kImageVersion);
    return built;
  }();
  return image;
}

void ImageValidate(benchmark::State& state) {
  const FullImage& image = fullImage();
  if (!image.model) {
    state.SkipWithError("no converged model");
    return;
  }
  const sim::Model& model = *image.model;
  const uint32_t size = static_cast<uint32_t>(image.bytes.size());
  for (auto _ : state) {
    const uint32_t status =
        oxfuValidateFirmwareImage(static_cast<uint32_t>(model.code), model.subSystemId,
                                  sim::kSubVendorId, model.chipRevision, size, image.bytes.data());
    if (status != 0) {
      state.SkipWithError("the image was refused");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(ImageValidate)->Unit(benchmark::kMillisecond);

void ImageSum(benchmark::State& state) {
  const sim::image::ByteBuffer& bytes = fullImage().bytes;
  for (auto _ : state) {
    uint32_t sum = 0;
    for (const uint8_t byte : bytes) sum += byte;
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ImageSum)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bench
