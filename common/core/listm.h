// A growable array of fixed-size elements, copied in and out by value.
#pragma once

#include <cstdint>

/// The list owns its storage, not what the elements point to. After every append the count is
/// below the capacity; storage added by growth is zero.
struct listm_t {
  uint64_t count;
  uint64_t capacity;  ///< In elements.
  uint64_t step;      ///< Elements added by each growth.
  uint64_t size;      ///< Bytes of one element.
  void* storage;
};

/// Zeroes the record and takes capacity × size bytes. An allocation failure prints
/// "Unable to allocate memory for size %u" on standard error and ends the process with status 1.
void listm_init(listm_t* list, uint64_t capacity, uint64_t step, uint64_t size);

/// Copies one element (`size` bytes) to the end, growing by the step first when the count would
/// reach the capacity.
void listm_append(listm_t* list, const void* element);

/// Grows the storage to `capacity` elements and zeroes the added part; never shrinks.
void listm_resize(listm_t* list, uint64_t capacity);

/// Zeroes `out` (one element), then copies element `index` into it: 1, or 0 past the end.
int listm_get_node_at_idx(const listm_t* list, void* out, uint64_t index);

/// The count.
uint64_t listm_get_size(const listm_t* list);
uint64_t listm_get_idx(const listm_t* list);

/// The address of element `index`, or NULL past the end.
void* listm_get_node(const listm_t* list, uint64_t index);

/// Zeroes `out`, then copies the last element appended: 1, or 0 for an empty list.
int listm_get_first(const listm_t* list, void* out);

/// Frees the storage and zeroes the record.
void listm_free(listm_t* list);
