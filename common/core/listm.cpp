#include "core/listm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The list is used while the config file is read, before anything could report a failure.
[[noreturn]] void outOfMemory(uint64_t bytes) {
  fprintf(stderr, "Unable to allocate memory for size %u\n", static_cast<unsigned>(bytes));
  exit(1);
}

uint64_t storageBytes(const listm_t* list, uint64_t capacity) {
  if (list->size != 0 && capacity > UINT64_MAX / list->size) outOfMemory(UINT64_MAX);
  return capacity * list->size;
}

uint8_t* element(const listm_t* list, uint64_t index) {
  return static_cast<uint8_t*>(list->storage) + index * list->size;
}

}  // namespace

void listm_init(listm_t* list, uint64_t capacity, uint64_t step, uint64_t size) {
  *list = {};
  list->capacity = capacity;
  list->step = step;
  list->size = size;
  const uint64_t bytes = storageBytes(list, capacity);
  // calloc(0) may return NULL; a list without storage still grows on its first append.
  list->storage = calloc(1, bytes == 0 ? 1 : bytes);
  if (!list->storage) outOfMemory(bytes);
}

void listm_resize(listm_t* list, uint64_t capacity) {
  if (capacity <= list->capacity) return;
  const uint64_t oldBytes = storageBytes(list, list->capacity);
  const uint64_t bytes = storageBytes(list, capacity);
  // realloc(0) may free the storage and return NULL, as calloc(0) may.
  void* storage = realloc(list->storage, bytes == 0 ? 1 : bytes);
  if (!storage) outOfMemory(bytes);
  memset(static_cast<uint8_t*>(storage) + oldBytes, 0, bytes - oldBytes);
  list->storage = storage;
  list->capacity = capacity;
}

void listm_append(listm_t* list, const void* elementValue) {
  if (list->count + 1 >= list->capacity) {
    // A step of 0 would never make room.
    listm_resize(list, list->capacity + (list->step == 0 ? 1 : list->step));
  }
  memcpy(element(list, list->count), elementValue, list->size);
  ++list->count;
}

int listm_get_node_at_idx(const listm_t* list, void* out, uint64_t index) {
  memset(out, 0, list->size);
  if (index >= list->count) return 0;
  memcpy(out, element(list, index), list->size);
  return 1;
}

uint64_t listm_get_size(const listm_t* list) { return list->count; }

uint64_t listm_get_idx(const listm_t* list) { return list->count; }

void* listm_get_node(const listm_t* list, uint64_t index) {
  return index < list->count ? element(list, index) : nullptr;
}

int listm_get_first(const listm_t* list, void* out) {
  memset(out, 0, list->size);
  if (list->count == 0) return 0;
  memcpy(out, element(list, list->count - 1), list->size);
  return 1;
}

void listm_free(listm_t* list) {
  free(list->storage);
  *list = {};
}
