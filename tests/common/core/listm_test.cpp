#include "core/listm.h"

#include <gtest/gtest.h>

namespace {

struct Entry {
  uint64_t a;
  uint32_t b;
};

TEST(Listm, GrowsByItsStepWhenTheCountWouldReachTheCapacity) {
  listm_t list;
  listm_init(&list, 2, 3, sizeof(Entry));
  const Entry first{1, 2};
  listm_append(&list, &first);
  EXPECT_EQ(list.capacity, 2u);
  const Entry second{3, 4};
  listm_append(&list, &second);
  EXPECT_EQ(list.capacity, 5u);
  EXPECT_EQ(listm_get_size(&list), 2u);

  // The grown part is zero.
  const auto* storage = static_cast<const Entry*>(list.storage);
  EXPECT_EQ(storage[4].a, 0u);

  Entry out{9, 9};
  EXPECT_EQ(listm_get_node_at_idx(&list, &out, 1), 1);
  EXPECT_EQ(out.a, 3u);
  EXPECT_EQ(listm_get_first(&list, &out), 1);  // the last appended
  EXPECT_EQ(out.a, 3u);
  EXPECT_EQ(static_cast<Entry*>(listm_get_node(&list, 0))->b, 2u);
  listm_free(&list);
  EXPECT_EQ(list.storage, nullptr);
  EXPECT_EQ(list.count, 0u);
}

TEST(Listm, ReadsPastTheEndGiveZeroedOutput) {
  listm_t list;
  listm_init(&list, 4, 4, sizeof(Entry));
  const Entry only{7, 7};
  listm_append(&list, &only);
  Entry out{9, 9};
  EXPECT_EQ(listm_get_node_at_idx(&list, &out, 1), 0);
  EXPECT_EQ(out.a, 0u);
  EXPECT_EQ(out.b, 0u);
  EXPECT_EQ(listm_get_node(&list, 1), nullptr);
  listm_resize(&list, 2);  // never shrinks
  EXPECT_EQ(list.capacity, 4u);
  listm_free(&list);

  listm_init(&list, 1, 1, sizeof(Entry));
  out = {9, 9};
  EXPECT_EQ(listm_get_first(&list, &out), 0);
  EXPECT_EQ(out.a, 0u);
  listm_free(&list);
}

TEST(Listm, ManyAppendsKeepEveryElement) {
  listm_t list;
  listm_init(&list, 1, 1, sizeof(uint32_t));
  for (uint32_t i = 0; i < 1000; ++i) listm_append(&list, &i);
  for (uint32_t i = 0; i < 1000; i += 111) {
    uint32_t out = 0;
    ASSERT_EQ(listm_get_node_at_idx(&list, &out, i), 1);
    EXPECT_EQ(out, i);
  }
  EXPECT_LT(list.count, list.capacity);
  listm_free(&list);
}

}  // namespace
