// Which parameter sets an import may copy between two models.
#include <gtest/gtest.h>

#include <cstring>

#include "adapter/clone_filter.h"
#include "base/ids.h"

namespace {

// Source model, destination model and requested letters go into HBA_get_clone_operations, which
// writes the letters that may be copied. "A" asks for all sets: it is spelled out and filtered
// between different models, but passed through between equal ones. Unsupported pairs return 100.
TEST(CloneFilter, RemovesTheSetsAPairCannotCopy) {
  const struct {
    int32_t source;
    int32_t destination;
    const char* request;
    int32_t result;
    const char* output;
  } cases[] = {
      {kModelJ315, kModelJ339, "A", 0, "HNITC"},
      {kModelJ315, kModelJ327, "HFB", 0, "H"},
      {kModelJ315, kModelY734, "A", 0, "HNITC"},
      {kModelJ327, kModelJ315, "A", 0, "HNITC"},
      {kModelJ327, kModelY623, "F", 0, ""},
      {kModelJ327, kModelJ339, "A", 0, "HNITCB"},
      {kModelJ339, kModelJ327, "HNB", 0, "HB"},
      {kModelJ339, kModelJ315, "A", 0, "HIC"},
      {kModelJ339, kModelY512, "HNITCB", 0, "HIC"},
      {kModelY512, kModelY512, "A", 0, "A"},
      {kModelJ339, kModelJ339, "HFNITCB", 0, "HFNITCB"},
      {kModelY512, kModelY623, "A", 100, "untouched"},
      {kModelY734, kModelJ339, "H", 100, "untouched"},
      {kModelJ340, kModelJ339, "H", 100, "untouched"},
  };
  for (const auto& c : cases) {
    // The preset text separates a refusal, which leaves the buffer alone, from an empty result
    // such as "F" from J327 to Y623.
    char output[16] = "untouched";
    EXPECT_EQ(HBA_get_clone_operations(c.source, static_cast<uint32_t>(c.destination), c.request,
                                       output, sizeof output),
              c.result)
        << c.source << " " << c.destination;
    EXPECT_STREQ(output, c.output) << c.source << " " << c.destination << " " << c.request;
  }
}

TEST(CloneFilter, OutputKeepsWithinItsBuffer) {
  char output[8];
  memset(output, 'x', sizeof output);
  // Size 3 holds two letters and the terminator; the 'x' behind them must survive.
  EXPECT_EQ(HBA_get_clone_operations(kModelJ327, kModelJ339, "HNIT", output, 3), 0);
  EXPECT_STREQ(output, "HN");
  EXPECT_EQ(output[3], 'x');

  cl_eliminate_chars(output, 1, "HNIT", "");
  EXPECT_EQ(output[0], '\0');
  cl_eliminate_chars(output, sizeof output, "HFNITCB", "FB");
  EXPECT_STREQ(output, "HNITC");
  // "A" expands only in first place; in "HA" it stays a plain letter.
  eliminate_imports(output, sizeof output, "AH", "");
  EXPECT_STREQ(output, kAllImportSets);
  eliminate_imports(output, sizeof output, "HA", "H");
  EXPECT_STREQ(output, "A");
}

}  // namespace
